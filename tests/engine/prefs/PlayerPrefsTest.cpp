/*
 * Checks that PlayerPrefs keeps ints, floats and strings exactly, both on the open connection and
 * after reopening the file, and what it returns for absent keys, other types and a closed store.
 * The fixture opens the process-wide store on a file in its own temporary directory and closes it
 * after each test. Store and ExpectStored choose the typed setter or getter from a variant, so a
 * single table can drive the round trip. LogCapture tells which calls report an error.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Open(File());
    // A fatal failure in SetUp keeps the test body from running, so no test works on a closed
    // store by accident.
    ASSERT_TRUE(PlayerPrefs::IsOpen());
  }
  void TearDown() override { PlayerPrefs::Close(); }

  std::filesystem::path File() const { return dir_ / "prefs.db"; }
  // Drops the connection, so that the next read comes from the file.
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(File());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
  }

  // TearDown runs before the members are destroyed, so the store is closed while its directory
  // object still exists.
  support::TempDir dir_;
};

// A variant holds one alternative at a time and get_if gives null for the others, so exactly one
// setter runs.
void Store(const std::string& key, const Value& value) {
  if (const int* number = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *number);
  if (const float* real = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *real);
  if (const std::string* text = std::get_if<std::string>(&value)) PlayerPrefs::SetString(key, *text);
}

// Reads `key` as the type of `expected` and compares exactly (floats by their bits, so that -0 and
// NaN payloads count).
void ExpectStored(const std::string& key, const Value& expected) {
  if (const int* number = std::get_if<int>(&expected)) {
    // The complement always differs from the expected value (~3 is -4, ~0 is -1), so a missing key
    // cannot pass by returning the default. Unlike negation it is also defined for the smallest
    // int.
    EXPECT_EQ(PlayerPrefs::GetInt(key, ~*number), *number);
  }
  if (const float* real = std::get_if<float>(&expected)) {
    // Under == a stored 0.0f would pass for -0.0f, and a NaN would not even match itself. The
    // default 12345.0f appears nowhere in the table, so a missing key shows up.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat(key, 12345.0f)),
              std::bit_cast<std::uint32_t>(*real))
        << *real;
  }
  if (const std::string* text = std::get_if<std::string>(&expected)) {
    EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *text);
  }
}

// Built on the first call and shared by reference from then on. The keys have to be unique: a
// repeated key would overwrite its earlier value and make that row fail.
const std::vector<std::pair<std::string, Value>>& RoundTripCases() {
  // The text with the embedded NUL is given its length, 3, because a string built from the bare
  // literal would end after 'a'.
  static const std::vector<std::pair<std::string, Value>> cases = {
      {"_difficulty", 3},
      {"zero", 0},
      {"negative", -1},
      {"int min", std::numeric_limits<int>::min()},
      {"int max", std::numeric_limits<int>::max()},
      {"_bombs", 0.15f},
      {"negative zero", -0.0f},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"float max", std::numeric_limits<float>::max()},
      {"float lowest", std::numeric_limits<float>::lowest()},
      {"infinity", -std::numeric_limits<float>::infinity()},
      {"nan with payload", std::bit_cast<float>(std::uint32_t{0x7fc12345})},
      {"_cellsandbombs", std::string("6*8")},
      {"empty", std::string()},
      {"unicode", std::string("难度 ☃ 🙂 ключ")},
      {"quotes", std::string("it's \"quoted\"; DROP TABLE prefs; --")},
      {"embedded nul", std::string("a\0b", 3)},
      {"long", std::string(100000, 'x')},
      // Keys are arbitrary text as well.
      {"'; DROP TABLE prefs; --", 7},
      {"\"double\" 'single' `back`", 8},
      {"ключ 键 🙂", std::string("unicode key")},
      {"", 9},
      {" padded ", 10},
  };
  return cases;
}

TEST_F(PlayerPrefsTest, EveryValueRoundTripsExactlyBeforeAndAfterReopening) {
  // All rows are stored before the first is checked, so a key that is confused with another, such
  // as the empty or the padded one, is noticed.
  for (const auto& [key, value] : RoundTripCases()) Store(key, value);
  for (const auto& [key, value] : RoundTripCases()) {
    SCOPED_TRACE(key);
    ExpectStored(key, value);
  }
  Reopen();
  for (const auto& [key, value] : RoundTripCases()) {
    SCOPED_TRACE(key);
    // Separates a key that is really in the file from a read that merely returns something
    // fitting.
    EXPECT_TRUE(PlayerPrefs::HasKey(key));
    ExpectStored(key, value);
  }
}

TEST_F(PlayerPrefsTest, AKeyReadAsAnotherTypeGivesTheDefault) {
  // All three hold a five, yet none may be converted: the defaults -2, -2.5 and "d" differ from
  // anything a conversion of five would give.
  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetFloat("float", 5.0f);
  PlayerPrefs::SetString("string", "5");

  EXPECT_EQ(PlayerPrefs::GetFloat("int", -2.5f), -2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("float", -2), -2);
  EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("string", -2), -2);
  EXPECT_EQ(PlayerPrefs::GetFloat("string", -2.5f), -2.5f);
  // Reading with the wrong type must leave the entry in place.
  for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
}

TEST_F(PlayerPrefsTest, AnAbsentKeyGivesTheDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("_row"));
  EXPECT_EQ(PlayerPrefs::GetInt("_row", 6), 6);
  // Follows a read of the same key with default 6, so a 0 here also shows that the default was not
  // stored.
  EXPECT_EQ(PlayerPrefs::GetInt("_row"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("_bombs", 0.15f), 0.15f);
  EXPECT_EQ(PlayerPrefs::GetString("_cellsandbombs", "6*8"), "6*8");
  EXPECT_EQ(PlayerPrefs::GetString("_cellsandbombs"), "");
}

TEST_F(PlayerPrefsTest, AWriteReplacesTheValueAndItsType) {
  PlayerPrefs::SetInt("key", 1);
  PlayerPrefs::SetInt("key", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("key"), 2);

  PlayerPrefs::SetString("key", "text");
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString("key"), "text");
  // The int written earlier must be gone from the file, not left beside the string that replaced
  // it.
  EXPECT_EQ(PlayerPrefs::GetInt("key", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletingRemovesKeysForGood) {
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::SetInt("kept", 2);
  PlayerPrefs::DeleteKey("gone");
  // Deleting a key that does not exist must do no harm to the others.
  PlayerPrefs::DeleteKey("never stored");
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_EQ(PlayerPrefs::GetInt("gone", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);

  PlayerPrefs::DeleteAll();
  // Reopening shows that the removal reached the file and not just the open connection.
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
  PlayerPrefs::SetInt("after", 3);  // the store stays usable
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, AClosedStoreGivesDefaultsAndLogsLostWrites) {
  PlayerPrefs::SetInt("stored", 1);
  PlayerPrefs::Close();
  {
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("stored", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("stored"));
    // Reads on a closed store are silent, as the default is a full answer; the changes below are
    // lost, so those are logged.
    EXPECT_TRUE(log.Errors().empty());

    PlayerPrefs::SetInt("lost", 2);
    PlayerPrefs::SetFloat("lost", 2.0f);
    PlayerPrefs::SetString("lost", "2");
    PlayerPrefs::DeleteKey("stored");
    PlayerPrefs::DeleteAll();
    // Three setters and two deletions, one error for each call.
    EXPECT_EQ(log.Errors().size(), 5u);
  }
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
  // The refused deletions must not be kept and applied on reopening, so the old value is still
  // there.
  EXPECT_EQ(PlayerPrefs::GetInt("stored"), 1);
}

TEST(PlayerPrefsOpen, AFileThatCannotBeOpenedLeavesTheStoreClosedAndTheFileInPlace) {
  support::TempDir dir;
  // SQLite cannot open a directory as a database. This differs from a damaged file: nothing may be
  // moved aside, and no new store starts.
  std::filesystem::create_directory(dir / "prefs.db");  // a directory where the file should be
  LogCapture log;

  PlayerPrefs::OpenInDirectory(dir.Path());

  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.db"));
  // One entry, the directory itself: no renamed copy and no new file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace engine
