#include "foundation/storage/SecureStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/Secrets.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Security {
namespace {

constexpr std::string_view kKey = "VeskPass_Password";

// A data directory with its preferences and the test's own AES key; the log's lines recorded. Each
// case needs a process of its own (as ctest runs them): GLib keeps the first session bus it meets.
// The values stored are noted as secrets, so no file of the data directory or of the keyring may
// hold them in the clear.
class SecureStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "settings.json")
        << R"({"AESKey": {"key": "test-aes-key-16b", "iv": "test-aes-iv-16by"}})";
    BuildSettings::UseFile(dir_ / "settings.json");
    engine::DataDirectory::Set(dir_ / "data");
    engine::PlayerPrefs::Open(dir_ / "data" / "prefs.db");
    SecureStorage::Reset();
    engine::Log::SetSink(&SecureStorageTest::Record, this);
  }
  void TearDown() override {
    engine::Log::SetSink(nullptr, nullptr);
    SecureStorage::Reset();
    engine::PlayerPrefs::Close();
    BuildSettings::UseFile({});
  }

  // The lines logged that start with `prefix`.
  std::vector<std::string> LinesStarting(std::string_view prefix) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const auto& line : lines_)
      if (line.starts_with(prefix)) found.push_back(line);
    return found;
  }

  support::TempDir dir_{"secure-storage"};

 private:
  static void Record(engine::Log::Level, std::string_view line, void* self) {
    auto* test = static_cast<SecureStorageTest*>(self);
    std::lock_guard lock(test->mutex_);
    test->lines_.emplace_back(line);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST_F(SecureStorageTest, WithASecretServiceSecretsGoThereAndNotToThePreferences) {
  support::PrivateKeyring keyring;
  ASSERT_TRUE(keyring.ok()) << keyring.error();
  ASSERT_EQ(SecureStorage::backend(), SecureStorage::Backend::SecretService);
  SecureStorage::SetString(kKey, support::Secret("Pw9Secret"));
  EXPECT_EQ(SecureStorage::GetString(kKey), "Pw9Secret");
  EXPECT_EQ(PlayerPrefsAES::GetString(kKey), "");
  SecureStorage::SetString(kKey, support::Secret("Other9Secret"));
  EXPECT_EQ(SecureStorage::GetString(kKey), "Other9Secret");
  EXPECT_EQ(SecureStorage::GetString("VeskPass_Username"), "");
  // The choice is logged once, however often secrets are used.
  EXPECT_EQ(LinesStarting("[SecureStorage] credentials are kept in the Secret Service").size(), 1u);
  EXPECT_TRUE(LinesStarting("[SecureStorage] credentials are kept in the protected").empty());
}

TEST_F(SecureStorageTest, EachDataDirectoryKeepsItsOwnSecrets) {
  support::PrivateKeyring keyring;
  ASSERT_TRUE(keyring.ok()) << keyring.error();
  ASSERT_EQ(SecureStorage::backend(), SecureStorage::Backend::SecretService);
  SecureStorage::SetString(kKey, support::Secret("First9Secret"));
  engine::DataDirectory::Set(dir_ / "other");
  EXPECT_EQ(SecureStorage::GetString(kKey), "");
  SecureStorage::SetString(kKey, support::Secret("Second9Secret"));
  engine::DataDirectory::Set(dir_ / "data");
  EXPECT_EQ(SecureStorage::GetString(kKey), "First9Secret");
}

TEST_F(SecureStorageTest, AValueLeftInTheProtectedPreferencesIsReadWhileTheServiceHasNone) {
  support::PrivateKeyring keyring;
  ASSERT_TRUE(keyring.ok()) << keyring.error();
  ASSERT_EQ(SecureStorage::backend(), SecureStorage::Backend::SecretService);
  PlayerPrefsAES::SetString(kKey, support::Secret("Old9Secret"));
  EXPECT_EQ(SecureStorage::GetString(kKey), "Old9Secret");
  SecureStorage::SetString(kKey, support::Secret("New9Secret"));
  EXPECT_EQ(SecureStorage::GetString(kKey), "New9Secret");
}

// The Secret Service stopping while the game runs must not cost the player the credentials stored
// after that.
TEST_F(SecureStorageTest, AValueTheServiceCannotTakeIsKeptInTheProtectedPreferences) {
  auto keyring = std::make_unique<support::PrivateKeyring>();
  ASSERT_TRUE(keyring->ok()) << keyring->error();
  ASSERT_EQ(SecureStorage::backend(), SecureStorage::Backend::SecretService);
  SecureStorage::SetString(kKey, support::Secret("Old9Secret"));
  keyring.reset();
  SecureStorage::SetString(kKey, support::Secret("New9Secret"));
  EXPECT_EQ(SecureStorage::GetString(kKey), "New9Secret");
  EXPECT_EQ(PlayerPrefsAES::GetString(kKey), "New9Secret");
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(kKey), ""), "");
  EXPECT_EQ(LinesStarting("[SecureStorage] VeskPass_Password cannot be stored in the Secret Service").size(),
            1u);
}

TEST_F(SecureStorageTest, WithoutASessionBusSecretsGoToTheProtectedPreferences) {
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_ / "no-bus").string()).c_str(), 1);
  SecureStorage::SetString(kKey, support::Secret("Pw9Secret"));
  EXPECT_EQ(SecureStorage::backend(), SecureStorage::Backend::ProtectedPreferences);
  EXPECT_EQ(SecureStorage::GetString(kKey), "Pw9Secret");
  EXPECT_EQ(PlayerPrefsAES::GetString(kKey), "Pw9Secret");
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(kKey), ""), "");  // stored under its digest
  EXPECT_EQ(LinesStarting("[SecureStorage] credentials are kept in the protected preferences").size(), 1u);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace PelPlugin::Security
