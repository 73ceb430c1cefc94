// The configuration record and its three sources.
#include "client/ClientConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/DESUtil.h"
#include "foundation/update/ResManager.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObject;
using Data::Json::JObjectRef;

JObjectRef Object(const char* text) {
  return JObject::Parse(text);
}

// The rows are filled in by position, so reordering these fields means reordering the values of
// each row.
struct PackagedCase {
  const char* plain;
  std::string version;
  int versionCode;
  bool tvMode, log, showFps;
};

// Conversion works per kind: the number 7 becomes the version "7" and the string "12" the code 12,
// while "x", an array, an object and null fall back to 0 or false.
TEST(ClientConfigTest, PackagedKeysWithTheirDefaults) {
  const PackagedCase cases[] = {
      {"{}", "", 0, false, false, false},
      {R"({"Version": "1.2.3", "VersionCode": 42, "TVMode": true, "Log": true, "ShowFPS": true})", "1.2.3",
       42, true, true, true},
      // Keys of the wrong kind take the defaults; strings are read as their values.
      {R"({"Version": 7, "VersionCode": "x", "TVMode": [], "Log": {}, "ShowFPS": null})", "7", 0, false,
       false, false},
      {R"({"VersionCode": "12", "TVMode": "true"})", "", 12, true, false, false},
  };
  for (const PackagedCase& c : cases) {
    // A new record for each row keeps a value read from one row from passing as the default of the
    // next.
    ClientConfig config;
    config.Set(Object(c.plain));
    EXPECT_EQ(config.Version, c.version) << c.plain;
    EXPECT_EQ(config.VersionCode, c.versionCode) << c.plain;
    EXPECT_EQ(config.TVMode, c.tvMode) << c.plain;
    EXPECT_EQ(config.Log, c.log) << c.plain;
    EXPECT_EQ(config.ShowFPS, c.showFps) << c.plain;
  }
}

// Before a source is read, NativeConfig and ServerConfig are already empty objects, so callers can
// look up keys in them. AdHideTime differs: it starts as no value at all.
TEST(ClientConfigTest, InitialValues) {
  ClientConfig config;
  EXPECT_EQ(config.TypeName, "test");
  EXPECT_TRUE(config.SupportFeedback);
  EXPECT_TRUE(config.SupportUserCenter);
  EXPECT_TRUE(config.SupportShare);
  EXPECT_FALSE(config.SupportIAP);
  EXPECT_FALSE(config.SupportQRCode);
  EXPECT_FALSE(config.AdHideTime);
  ASSERT_TRUE(config.NativeConfig);
  EXPECT_EQ(config.NativeConfig->Count(), 0);
  ASSERT_TRUE(config.ServerConfig);
  EXPECT_EQ(config.ServerConfig->Count(), 0);
}

TEST(ClientConfigTest, NativeKeysFallBackToFalseNotToTheirPreviousValue) {
  ClientConfig config;
  config.SetNativeConfig(Object(
      R"({"TypeName": "google", "CanAutoLogin": true, "SupportPay": true, "SupportQuit": true,
          "SupportReview": true, "UseVesk": true, "VeskAppID": "v1", "IsCorvane": true})"));
  EXPECT_EQ(config.TypeName, "google");
  EXPECT_TRUE(config.CanAutoLogin && config.SupportPay && config.SupportQuit && config.SupportReview);
  EXPECT_TRUE(config.UseVesk && config.IsCorvane);
  EXPECT_EQ(config.VeskAppID, "v1");

  // Only SupportPay is present this time. The switches set to true above must drop to false and
  // VeskAppID to the empty string, so a native configuration replaces the earlier one instead of
  // merging with it; TypeName is the exception.
  const JObjectRef second = Object(R"({"SupportPay": true})");
  config.SetNativeConfig(second);
  EXPECT_EQ(config.TypeName, "google");  // kept when missing
  EXPECT_FALSE(config.UseVesk);
  EXPECT_FALSE(config.CanAutoLogin);
  EXPECT_TRUE(config.SupportPay);
  EXPECT_EQ(config.VeskAppID, "");
  // Comparing addresses shows that the record holds the very object it was given, not a copy.
  EXPECT_EQ(&*config.NativeConfig, &*second);

  ClientConfig fresh;
  fresh.SetNativeConfig(Object("{}"));
  EXPECT_EQ(fresh.TypeName, "test");
  fresh.SetNativeConfig({});  // none: nothing changes
  EXPECT_EQ(fresh.TypeName, "test");
}

// Server configurations merge, unlike native ones: a switch that is left out keeps its last value.
// OnChange runs once per call whatever the content, which gives 3 after the first three calls and
// 6 at the end.
TEST(ClientConfigTest, ServerKeysKeepTheirCurrentValueWhenMissing) {
  ClientConfig config;
  int changes = 0;
  config.OnChange = [&] { ++changes; };
  config.OnConfigInited(Object(R"({"SupportIAP": true})"));
  EXPECT_TRUE(config.SupportShare);
  EXPECT_TRUE(config.SupportIAP);
  config.OnConfigInited(Object(R"({"SupportShare": false})"));
  EXPECT_FALSE(config.SupportShare);
  config.OnConfigInited(Object(R"({"SupportFeedback": false})"));
  EXPECT_FALSE(config.SupportShare);
  EXPECT_TRUE(config.SupportIAP);
  EXPECT_FALSE(config.SupportFeedback);
  EXPECT_EQ(changes, 3);

  config.OnConfigInited(
      Object(R"({"share_url": "https://share.example/x", "AdHideTime": [[1, 5], [9, 18]]})"));
  EXPECT_EQ(config.ShareURL, "https://share.example/x");
  ASSERT_TRUE(config.AdHideTime);
  EXPECT_EQ(config.AdHideTime->Count(), 2);
  // ShareURL and AdHideTime do not follow the rule of the switches. Without share_url the address
  // is emptied, and an AdHideTime that is no array clears the hours read before.
  config.OnConfigInited(Object(R"({"AdHideTime": "soon"})"));
  EXPECT_FALSE(config.AdHideTime);
  EXPECT_EQ(config.ShareURL, "");

  config.OnConfigInited({});  // no configuration: OnChange still runs, nothing else changes
  EXPECT_EQ(changes, 6);
  EXPECT_FALSE(config.SupportShare);
}

// Each server flag under its own key: an opposite value takes, a later configuration without the
// key keeps it, and the whole object is kept as ServerConfig.
TEST(ClientConfigTest, EveryServerFlagIsReadFromItsOwnKey) {
  struct Case {
    const char* key;
    // A pointer to member lets one loop read a different switch of the record for each row.
    bool ClientConfig::*field;
    bool initial;
  };
  const Case cases[] = {
      {"SupportIAP", &ClientConfig::SupportIAP, false},
      {"SupportFeedback", &ClientConfig::SupportFeedback, true},
      {"SupportUserCenter", &ClientConfig::SupportUserCenter, true},
      {"SupportCDKey", &ClientConfig::SupportCDKey, false},
      {"SupportQRCode", &ClientConfig::SupportQRCode, false},
      {"SupportShare", &ClientConfig::SupportShare, true},
      {"SupportLeaderboard", &ClientConfig::SupportLeaderboard, false},
  };
  for (const Case& c : cases) {
    ClientConfig config;
    EXPECT_EQ(config.*c.field, c.initial) << c.key;
    // The value sent is the opposite of the initial one, so an ignored key cannot pass unnoticed.
    // SupportIAP starts false, for example, and gets {"SupportIAP": true}.
    const std::string flipped =
        std::string(R"({")") + c.key + R"(": )" + (c.initial ? "false" : "true") + "}";
    const Data::Json::JObjectRef server = Object(flipped.c_str());
    config.OnConfigInited(server);
    EXPECT_EQ(config.*c.field, !c.initial) << c.key;
    EXPECT_EQ(config.ServerConfig->ToString(), server->ToString()) << c.key;
    // ServerConfig is replaced by this object, which lacks the flag, yet the field keeps the
    // flipped value: the fields outlive the object they were read from.
    config.OnConfigInited(Object(R"({"other": 1})"));
    EXPECT_EQ(config.*c.field, !c.initial) << c.key << " without its key keeps its value";
    EXPECT_EQ(config.ServerConfig["other"]->OptInt(0), 1) << c.key;
  }
}

// Version and VersionCode are set to show that they are left out, and Log appears as false
// although the input lacks it. Comparing the text also fixes the order of the keys.
TEST(ClientConfigTest, ToJsonHasExactlyTheThreeSwitches) {
  ClientConfig config;
  config.Set(Object(R"({"Version": "2", "VersionCode": 3, "TVMode": true, "ShowFPS": true})"));
  EXPECT_EQ(config.ToJson()->ToString(), R"({"TVMode":true,"Log":false,"ShowFPS":true})");
}

// Config.json as the client finds it: packaged, or replaced by a downloaded copy.
class ConfigFileTest : public ClientFixture {
 protected:
  // A downloaded "Config" with these bytes takes the packaged file's place.
  void Download(const std::string& bytes) {
    // The stream is a temporary, closed at the end of its statement, so the bytes are written
    // before ReadDownloadDir looks for them. Opening it truncates the file, which lets a loop call
    // Download again with other bytes.
    std::filesystem::create_directories(dataDir / "Update");
    std::ofstream(dataDir / "Update" / "Config", std::ios::binary) << bytes;
    Update::ResManager::Ins().ReadDownloadDir();
  }
};

// Guards against the two files drifting apart: an edit to the plain source without enciphering it
// again into Config.json fails here if it touches a compared key.
TEST_F(ConfigFileTest, ThePackagedFileIsItsPlainSourceEnciphered) {
  const std::string plain =
      support::ReadFile(engine::Resources::ContentDirectory() / "StreamingAssets" / "Config.source.json");
  const JObjectRef expected = JObject::Parse(plain);
  ASSERT_TRUE(expected) << "Config.source.json beside Config.json";

  engine::LogCapture log;
  const auto config = ClientConfig::Load();
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(config->Version, expected["Version"]->AsString());
  EXPECT_EQ(config->VersionCode, expected["VersionCode"]->AsInt());
  // The default is 0, so a positive code shows that the values came from the file.
  EXPECT_GT(config->VersionCode, 0);
  EXPECT_EQ(config->TVMode, expected["TVMode"]->AsBool());
}

TEST_F(ConfigFileTest, AFileThatCannotBeDecipheredGivesTheDefaultsAndOneError) {
  for (const std::string bytes : {"not base64 at all!", "QUJDREVGR0g=", ""}) {
    Download(bytes);
    // A new capture in each pass counts the errors of one Load. The message names Config.json even
    // though the bytes came from the downloaded copy.
    engine::LogCapture log;
    const auto config = ClientConfig::Load();
    EXPECT_EQ(config->VersionCode, 0) << bytes;
    EXPECT_EQ(config->Version, "") << bytes;
    EXPECT_FALSE(config->TVMode) << bytes;
    ASSERT_EQ(log.Errors().size(), 1u) << bytes;
    EXPECT_NE(log.Errors()[0].find("Config.json"), std::string::npos) << log.Errors()[0];
  }
}

// These texts are enciphered properly, so deciphering succeeds and the JSON is what fails: an
// array, a bare string and an object cut short. Unlike a deciphering failure, this logs nothing.
TEST_F(ConfigFileTest, DecipheredTextThatIsNoObjectGivesTheDefaultsSilently) {
  for (const char* plain : {"[1, 2]", "\"TVMode\"", "{\"TVMode\": tru"}) {
    Download(*Security::DESUtil::DefaultEncrypt(plain));
    engine::LogCapture log;
    const auto config = ClientConfig::Load();
    EXPECT_FALSE(config->TVMode) << plain;
    EXPECT_EQ(config->VersionCode, 0) << plain;
    EXPECT_TRUE(log.Errors().empty()) << plain;
  }
}

TEST_F(ConfigFileTest, ADownloadedConfigurationIsRead) {
  Download(*Security::DESUtil::DefaultEncrypt(R"({"VersionCode": 9, "TVMode": true})"));
  const auto config = ClientConfig::Load();
  EXPECT_EQ(config->VersionCode, 9);
  EXPECT_TRUE(config->TVMode);
}

// The content directory is pointed at an empty one. The path of the build settings is fetched
// first and pinned, so that the move takes away the configuration but not the settings.
TEST_F(ConfigFileTest, AMissingFileGivesTheDefaultsAndOneError) {
  const std::filesystem::path settings = BuildSettings::File();
  support::TempDir content{"no-config"};
  BuildSettings::UseFile(settings);
  engine::Resources::SetContentDirectory(content.Path());
  engine::LogCapture log;
  const auto config = ClientConfig::Load();
  // Both overrides are undone before the assertions, because a failed ASSERT leaves the test at
  // once and would pass them on to later tests.
  engine::Resources::SetContentDirectory({});
  BuildSettings::UseFile({});
  EXPECT_EQ(config->VersionCode, 0);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Config.json"), std::string::npos);
}

}  // namespace
}  // namespace PelPlugin::test
