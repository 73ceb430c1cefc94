/*
 * Tests typed preferences that are stored enciphered under a digest of their name. A setter turns
 * its value into text, enciphers it with the default AES asset and puts it in engine::PlayerPrefs;
 * a getter goes the other way and returns the caller's default if any step fails. The tests enter
 * this path at different points: through the setters, by reading the stored text directly, or by
 * planting raw or enciphered text for the getters. Both the settings file and the preference store
 * must be in place before the first access.
 */
#include "foundation/storage/PlayerPrefsAES.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/storage/AESUtil.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Security {
namespace {

// Both have 16 characters, as AES-128 needs, and serve twice: written to the settings file for the
// code under test, and used directly by the tests to look behind it.
constexpr std::string_view kAesKey = "test-aes-key-16b";
constexpr std::string_view kAesIV = "test-aes-iv-16by";

// Preferences in a fresh store, under test keys of their own.
class PlayerPrefsAESTest : public testing::Test {
 protected:
  void SetUp() override {
    // The raw string pieces join into one JSON object holding the AESKey asset; the stream is
    // closed before UseFile names the file.
    std::ofstream(dir_ / "settings.json")
        << R"({"AESKey": {"key": ")" << kAesKey << R"(", "iv": ")" << kAesIV << R"("}})";
    BuildSettings::UseFile(dir_ / "settings.json");
    engine::PlayerPrefs::Open(dir_ / "prefs.db");
  }
  void TearDown() override {
    // The store lies inside dir_, so it is closed before the directory is removed with the
    // fixture.
    engine::PlayerPrefs::Close();
    BuildSettings::UseFile({});
  }

  // Puts raw text where the protected value of `key` lives.
  static void StoreRaw(std::string_view key, const std::string& raw) {
    engine::PlayerPrefs::SetString(PlayerPrefsAES::StoredName(key), raw);
  }
  // Uses the same key as the settings, so the getters can decipher the text. This lets a test
  // store forms the setters wouldn't write, such as "  -42\t".
  static void StoreEnciphered(std::string_view key, std::string_view text) {
    StoreRaw(key, *AESUtil::Encrypt(text, kAesKey, kAesIV));
  }

  support::TempDir dir_{"prefs-aes"};
};

TEST_F(PlayerPrefsAESTest, EveryTypeRoundTrips) {
  PlayerPrefsAES::SetString("s", "语言 zh");
  // The smallest int is written as a subtraction because 2147483648 doesn't fit in an int before
  // the minus sign is applied.
  PlayerPrefsAES::SetInt("i", -2147483647 - 1);
  // This is 2^53 + 1, which a double can't hold; a detour through double would return
  // 9007199254740992.
  PlayerPrefsAES::SetLong("l", 9007199254740993LL);
  PlayerPrefsAES::SetFloat("f", 0.1f);
  PlayerPrefsAES::SetDouble("d", -1.0e-300);
  PlayerPrefsAES::SetBool("t", true);
  PlayerPrefsAES::SetBool("b", false);

  // Each default differs from the stored value, so a getter that quietly fell back to it would be
  // caught.
  EXPECT_EQ(PlayerPrefsAES::GetString("s", "x"), "语言 zh");
  EXPECT_EQ(PlayerPrefsAES::GetInt("i", 7), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefsAES::GetLong("l", 7), 9007199254740993LL);
  EXPECT_EQ(PlayerPrefsAES::GetFloat("f", 7), 0.1f);
  EXPECT_EQ(PlayerPrefsAES::GetDouble("d", 7), -1.0e-300);
  EXPECT_TRUE(PlayerPrefsAES::GetBool("t", false));
  EXPECT_FALSE(PlayerPrefsAES::GetBool("b", true));
}

TEST_F(PlayerPrefsAESTest, ValuesAreStoredAsTheirTextUnderTheDefaultKey) {
  PlayerPrefsAES::SetInt("_n", 5);
  PlayerPrefsAES::SetBool("_b", true);
  PlayerPrefsAES::SetDouble("_d", 2.5);
  // Deciphers with the key given explicitly and bypasses the getters, so a mistake shared by
  // setter and getter can't hide.
  auto stored = [](std::string_view key) {
    return AESUtil::Decrypt(engine::PlayerPrefs::GetString(PlayerPrefsAES::StoredName(key)), kAesKey, kAesIV);
  };
  EXPECT_EQ(stored("_n"), "5");
  EXPECT_EQ(stored("_b"), "True");
  EXPECT_EQ(stored("_d"), "2.5");
}

// Floats and doubles are stored in the general text form: 7 (float) or 15 (double) significant
// digits, plain notation for moderate exponents, d.dddE+XX otherwise, and no ".0" on whole numbers.
TEST_F(PlayerPrefsAESTest, FloatsAndDoublesAreStoredInTheGeneralTextForm) {
  auto stored = [](std::string_view key) {
    return AESUtil::Decrypt(engine::PlayerPrefs::GetString(PlayerPrefsAES::StoredName(key)), kAesKey, kAesIV);
  };
  // 12345678 has eight digits, so it is rounded to seven and, being too long for plain notation,
  // gets an exponent: 1.234568E+07.
  const struct {
    float value;
    const char* text;
  } floats[] = {{0.1f, "0.1"},      {12345678.0f, "1.234568E+07"},
                {100.0f, "100"},    {0.187f, "0.187"},
                {1.0e-5f, "1E-05"}, {-2.5f, "-2.5"}};
  for (const auto& c : floats) {
    PlayerPrefsAES::SetFloat("_f", c.value);
    EXPECT_EQ(stored("_f"), c.text) << c.value;
  }
  // 0.1 + 0.2 is really 0.30000000000000004, and 15 digits reduce it to 0.3. The last two rows sit
  // on either side of the limit: 15 digits stay plain, while 16 are rounded and get an exponent.
  // These texts lose precision, so not every double survives storage unchanged.
  const struct {
    double value;
    const char* text;
  } doubles[] = {{0.1 + 0.2, "0.3"},
                 {1e20, "1E+20"},
                 {1.5e-7, "1.5E-07"},
                 {100.0, "100"},
                 {0.0001, "0.0001"},
                 {123456789012345.0, "123456789012345"},
                 {1234567890123456.0, "1.23456789012346E+15"}};
  for (const auto& c : doubles) {
    PlayerPrefsAES::SetDouble("_d", c.value);
    EXPECT_EQ(stored("_d"), c.text) << c.value;
  }
}

TEST_F(PlayerPrefsAESTest, StoredNameIsTheMd5DigestAndNeitherNameNorValueIsReadable) {
  PlayerPrefsAES::SetString("_curLanguage", "English");
  PlayerPrefsAES::SetString("UDID", "device");
  // MD5("_curLanguage") and MD5("UDID"), computed with md5sum.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("357ba56a0474e771645360db689842dd"));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("e51be273e7c5fba69926d343887715b7"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("_curLanguage"));
  // "English" is 7 bytes, filled up to 16 by the cipher, and 16 bytes take 24 Base64 characters.
  const std::string raw = engine::PlayerPrefs::GetString(PlayerPrefsAES::StoredName("_curLanguage"));
  EXPECT_EQ(raw.find("English"), std::string::npos);
  EXPECT_EQ(raw.size(), 24u);  // one block in Base64
}

TEST_F(PlayerPrefsAESTest, KeysDifferingInCaseAreTwoEntries) {
  PlayerPrefsAES::SetInt("Key", 1);
  PlayerPrefsAES::SetInt("key", 2);
  EXPECT_EQ(PlayerPrefsAES::GetInt("Key", 0), 1);
  EXPECT_EQ(PlayerPrefsAES::GetInt("key", 0), 2);
}

TEST_F(PlayerPrefsAESTest, NothingOrEmptyStoredReadsAsDefault) {
  EXPECT_EQ(PlayerPrefsAES::GetString("absent", "opt"), "opt");
  EXPECT_EQ(PlayerPrefsAES::GetInt("absent", 9), 9);
  // A stored empty string can't be told from an absent entry: both give the default.
  PlayerPrefsAES::SetString("empty", "");
  EXPECT_EQ(PlayerPrefsAES::GetString("empty", "opt"), "opt");
  EXPECT_TRUE(PlayerPrefsAES::GetBool("empty", true));
}

TEST_F(PlayerPrefsAESTest, UndecodableStoredValueReadsAsDefault) {
  engine::LogCapture log;
  const std::string otherKey = *AESUtil::Encrypt("5", "another-key-16by", kAesIV);
  // The three values fail at successive stages: the first isn't Base64, "QUJD" decodes to only 3
  // bytes and so isn't a block, and the last is a whole block enciphered with another key.
  for (const std::string& raw : {std::string("not base64!"), std::string("QUJD"), otherKey}) {
    StoreRaw("k", raw);
    EXPECT_EQ(PlayerPrefsAES::GetString("k", "opt"), "opt") << raw;
    EXPECT_EQ(PlayerPrefsAES::GetInt("k", -3), -3) << raw;
    EXPECT_FALSE(PlayerPrefsAES::GetBool("k", false)) << raw;
  }
}

// 111 is also the default passed to the getters, so a refused text shows up as 111; no row may
// hold 111 as a real value.
struct ParseCase {
  std::string stored;
  int64_t asLong;   // 111 when it must not parse
  double asDouble;  // 111 when it must not parse
  int asBool;       // 1 true, 0 false, -1 must not parse
};

TEST_F(PlayerPrefsAESTest, StoredTextParsesAsTheType) {
  // Surrounding blanks and one sign are accepted, but the whole text must parse, so "12abc" is
  // refused. A long takes no point or exponent, even for the whole number "5.0". Twenty nines
  // overflow a long yet read as 1e20 for a double, while 1e400 is too large for both. Booleans
  // accept only the two words, in any letter case.
  const ParseCase cases[] = {
      {"5", 5, 5, -1},         {"  -42\t", -42, -42, -1},   {"+7", 7, 7, -1},
      {"1e3", 111, 1000, -1},  {"-2.5E-1", 111, -0.25, -1}, {"5.0", 111, 5, -1},
      {"12abc", 111, 111, -1}, {"+-1", 111, 111, -1},       {"99999999999999999999", 111, 1e20, -1},
      {"nan", 111, 111, -1},   {"-inf", 111, 111, -1},      {"Infinity", 111, 111, -1},
      {"NaN", 111, 111, -1},   {"+INF", 111, 111, -1},      {".5", 111, 0.5, -1},
      {"1e400", 111, 111, -1}, {"0x10", 111, 111, -1},      {"", 111, 111, -1},
      {"TRUE", 111, 111, 1},   {" false ", 111, 111, 0},    {"yes", 111, 111, -1},
  };
  for (const auto& c : cases) {
    StoreEnciphered("v", c.stored);
    EXPECT_EQ(PlayerPrefsAES::GetLong("v", 111), c.asLong) << c.stored;
    EXPECT_DOUBLE_EQ(PlayerPrefsAES::GetDouble("v", 111), c.asDouble) << c.stored;
    // A refused text must return whichever default is given, so both are tried; a single call
    // could match by chance.
    if (c.asBool < 0) {
      EXPECT_TRUE(PlayerPrefsAES::GetBool("v", true)) << c.stored;
      EXPECT_FALSE(PlayerPrefsAES::GetBool("v", false)) << c.stored;
    } else {
      // The default passed is the opposite of the expected result, so only real parsing can pass.
      EXPECT_EQ(PlayerPrefsAES::GetBool("v", c.asBool == 0), c.asBool == 1) << c.stored;
    }
  }
}

TEST_F(PlayerPrefsAESTest, FloatGetterRefusesWordsAndValuesOutOfItsRange) {
  // The largest float is about 3.4028e38, so 3.5e38 must give the default instead of infinity,
  // while 3.4e38 below still fits.
  for (const char* stored : {"nan", "inf", "-infinity", "3.5e38", "NaN"}) {
    StoreEnciphered("v", stored);
    EXPECT_EQ(PlayerPrefsAES::GetFloat("v", 4.5f), 4.5f) << stored;
  }
  StoreEnciphered("v", " 3.4e38 ");
  EXPECT_EQ(PlayerPrefsAES::GetFloat("v", 4.5f), 3.4e38f);
}

TEST_F(PlayerPrefsAESTest, IntOutOfRangeReadsAsDefault) {
  // This is 2^32, whose low 32 bits are all zero: a plain cast to int would give 0, not the
  // default -1. The stored text is intact, as GetLong shows.
  PlayerPrefsAES::SetLong("big", 4294967296LL);
  EXPECT_EQ(PlayerPrefsAES::GetInt("big", -1), -1);
  EXPECT_EQ(PlayerPrefsAES::GetLong("big", -1), 4294967296LL);
}

TEST_F(PlayerPrefsAESTest, WithoutKeyAssetNothingIsStored) {
  engine::LogCapture log;
  // Only the key settings are switched; the store stays open, so the missing entry is due to the
  // key. The value must not be written as plain text instead.
  BuildSettings::UseFile(dir_ / "missing.json");
  PlayerPrefsAES::SetInt("k", 5);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerPrefsAES::StoredName("k")));
  EXPECT_EQ(PlayerPrefsAES::GetInt("k", 1), 1);
  EXPECT_FALSE(log.Errors().empty());
}

}  // namespace
}  // namespace PelPlugin::Security
