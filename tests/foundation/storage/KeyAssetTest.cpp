/*
 * Checks that keys are looked up by asset name in a JSON settings file and that the Default
 * operations of the ciphers use them. Each test writes its own settings file in a temporary
 * directory and points BuildSettings at it; the last one uses the build's own file instead.
 * Results of the Default calls are compared with calls given the same key and IV explicitly, so a
 * wrong asset can't cancel itself out in a round trip.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/storage/AESKey.h"
#include "foundation/storage/AESUtil.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/DESFileUtil.h"
#include "foundation/storage/DESKey.h"
#include "foundation/storage/DESUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Security {
namespace {

class KeyAssetTest : public testing::Test {
 protected:
  // Rewrites the same file on each call, so a test may switch settings midway; the stream is
  // closed before BuildSettings is told of the path.
  void UseSettings(std::string_view json) {
    std::ofstream(dir_ / "settings.json") << json;
    BuildSettings::UseFile(dir_ / "settings.json");
  }
  // The chosen file outlives a test, while dir_ is deleted right after this. Without the reset, a
  // later test, above all the one on the build's own keys, would look for settings in a removed
  // directory.
  void TearDown() override { BuildSettings::UseFile({}); }

  support::TempDir dir_{"key-asset"};
};

TEST_F(KeyAssetTest, NamedAssetsAreReadFromTheSettingsFile) {
  UseSettings(R"({"AESKey": {"key": "aes-key-16-bytes", "iv": "aes-iv-16-bytes!"},
                  "DESKey": {"key": "deskey-8", "iv": "des-iv-8"},
                  "OtherDES": {"key": "other--8", "iv": "other-iv"}})");
  EXPECT_EQ(AESKey::DefaultKey(), "aes-key-16-bytes");
  EXPECT_EQ(AESKey::DefaultIV(), "aes-iv-16-bytes!");
  EXPECT_EQ(DESKey::DefaultKey(), "deskey-8");
  EXPECT_EQ(DESKey::IV("OtherDES"), "other-iv");
  EXPECT_EQ(DESKey::Key("OtherDES"), "other--8");
}

TEST_F(KeyAssetTest, DefaultCiphersUseTheDefaultAssets) {
  UseSettings(R"({"AESKey": {"key": "aes-key-16-bytes", "iv": "aes-iv-16-bytes!"},
                  "DESKey": {"key": "deskey-8", "iv": "des-iv-8"}})");
  const std::string config = R"({"VersionCode":3})";
  // Comparing ciphertexts works because the same text, key and IV always give the same result.
  EXPECT_EQ(DESUtil::DefaultEncrypt(config), DESUtil::Encrypt(config, "deskey-8", "des-iv-8"));
  EXPECT_EQ(DESUtil::DefaultDecrypt(*DESUtil::Encrypt(config, "deskey-8", "des-iv-8")), config);
  EXPECT_EQ(AESUtil::DefaultDecrypt(*AESUtil::Encrypt("v", "aes-key-16-bytes", "aes-iv-16-bytes!")), "v");
  const auto bytes = DESUtil::DefaultEncrypt(AsBytes(config));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(DESUtil::DefaultDecrypt(*bytes), ToBytes(config));
  ASSERT_TRUE(DESFileUtil::DefaultWrite(dir_ / "index", config));
  EXPECT_EQ(DESFileUtil::ReadAllText(dir_ / "index", "deskey-8", "des-iv-8"), config);
  EXPECT_EQ(DESFileUtil::DefaultRead(dir_ / "index"), config);
}

TEST_F(KeyAssetTest, MissingOrMalformedAssetMakesDefaultOperationsFail) {
  engine::LogCapture log;
  // The second row has eight digits, the right length for a DES key, but as a JSON number instead
  // of a string, and an array where the AES object belongs.
  const char* settings[] = {
      R"({"DESKey": {"key": "deskey-8"}})",  // no iv, no AESKey
      R"({"DESKey": {"key": 12345678, "iv": "des-iv-8"}, "AESKey": []})",
      R"(not json)",
  };
  for (const char* json : settings) {
    UseSettings(json);
    EXPECT_FALSE(DESKey::LoadDefault()) << json;
    EXPECT_FALSE(AESKey::DefaultKey()) << json;
    EXPECT_FALSE(DESUtil::DefaultEncrypt("x")) << json;
    EXPECT_FALSE(AESUtil::DefaultEncrypt("x")) << json;
    EXPECT_FALSE(DESFileUtil::DefaultWrite(dir_ / "out", "x")) << json;
  }
  BuildSettings::UseFile(dir_ / "absent.json");
  // Well-formed Base64 for one 8-byte block, so neither its alphabet nor its length explains the
  // failure.
  EXPECT_FALSE(DESUtil::DefaultDecrypt("AAAAAAAAAAA=")) << "missing file";
  EXPECT_FALSE(log.Errors().empty());
}

// The build's own settings file carries usable keys: random values of the right lengths that the
// ciphers accept (a weak DES key would be refused).
TEST_F(KeyAssetTest, TheBuildsOwnKeysAreUsable) {
  const auto aes = AESKey::LoadDefault();
  const auto des = DESKey::LoadDefault();
  // ASSERT stops the test here, since the lines below dereference both assets.
  ASSERT_TRUE(aes) << BuildSettings::File();
  ASSERT_TRUE(des) << BuildSettings::File();
  EXPECT_EQ(aes->key.size(), 16u);
  EXPECT_EQ(aes->iv.size(), 16u);
  EXPECT_TRUE(DESUtil::DefaultDecrypt(*DESUtil::DefaultEncrypt("probe")) == "probe");
  EXPECT_TRUE(AESUtil::DefaultDecrypt(*AESUtil::DefaultEncrypt("probe")) == "probe");
}

}  // namespace
}  // namespace PelPlugin::Security
