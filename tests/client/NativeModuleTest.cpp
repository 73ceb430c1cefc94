// The native bridge: callback ids, answers and events, the calls' arguments, the device id.
#include "client/native/NativeModule.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/login/LoginModule.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Calls = std::vector<std::string>;
using Data::Json::JObject;
using Data::Json::JObjectRef;

// A client whose plug-in has answered "init": its native module is ready for calls.
class NativeModuleTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    Security::PlayerPrefsAES::SetString("UDID", "stored-id");  // keeps the analytics module off getDeviceID
    StartInitialisedClient();
  }
  NativeModule& native() { return *Client::Ins->Native; }
  NativeDelegate& tables() { return *native().nativeDelegate; }
};

TEST_F(NativeModuleTest, CallbackIdsStartAtOneAndAMissingCallbackIsMinusOne) {
  NativeDelegate fresh;
  EXPECT_EQ(fresh.WrapCallback([](JObjectRef) {}), 1);
  EXPECT_EQ(fresh.WrapCallback({}), -1);
  EXPECT_EQ(fresh.WrapCallback([](JObjectRef) {}), 2);
  EXPECT_EQ(fresh.cbList.size(), 2u);
}

TEST_F(NativeModuleTest, CallsCarryTheirCallbackIdsAfterTheOtherArguments) {
  // The init callback had id 1.
  native().ShowVideoAds("game_resurrence", {}, [](JObjectRef) {});
  native().ShowInterAds(
      "game_over", [](JObjectRef) {}, [](JObjectRef) {});
  native().Login({}, [](JObjectRef) {});
  native().Order(JObject::Parse(R"({"id": 3})"), [](JObjectRef) {});
  native().Restore(JObject::Parse(R"({"id": 4})"), {});
  native().Login(JObject::Parse(R"({"autoVisitor": true})"), {});
  EXPECT_EQ(calls,
            (Calls{"showVideoAds(game_resurrence,-1,2)", "showInterAds(game_over,3,4)", "login({},5)",
                   R"(order({"id":3},6))", R"(restore({"id":4},-1))", R"(login({"autoVisitor":true},-1))"}));
}

TEST_F(NativeModuleTest, EachAnswerReachesItsCallbackOnce) {
  int calledWith = 0;
  JObjectRef seen;
  native().ShowVideoAds("", {}, [&](JObjectRef ret) {
    ++calledWith;
    seen = ret;
  });
  plugin->Answer(2, R"({"Status": true})");
  plugin->Answer(2, R"({"Status": false})");  // answered already
  plugin->Answer(99, R"({"Status": true})");  // never handed out
  EXPECT_EQ(calledWith, 1);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(AdsModule::IsRewarded(seen));
  EXPECT_TRUE(tables().cbList.empty());
}

// Every answer that is no object reaches its callback as no object. The JSON null is how the
// plug-in says "no object" (a cancel), so only that one is quiet; anything else is logged.
TEST_F(NativeModuleTest, AnAnswerThatIsNoObjectArrivesAsNoObject) {
  const struct {
    const char* content;
    bool logged;
  } cases[] = {
      {"null", false}, {" null\n", false}, {"not json", true}, {"[1,2]", true},
      {"", true},      {"\"text\"", true}, {"{\"a\":", true},  {"nul", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    bool called = false;
    JObjectRef seen = JObject::Parse("{}");
    native().Login({}, [&](JObjectRef ret) {
      called = true;
      seen = ret;
    });
    engine::LogCapture log;
    plugin->Answer(tables().cbID, c.content);
    EXPECT_TRUE(called);
    EXPECT_FALSE(seen);
    if (c.logged) {
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_TRUE(log.Errors()[0].starts_with("[NativeModule] the answer to callback " +
                                              std::to_string(tables().cbID)))
          << log.Errors()[0];
    } else {
      EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    }
  }
}

TEST_F(NativeModuleTest, EventsReachTheirListenersInOrderAndStayRegistered) {
  Calls heard;
  auto first = std::make_shared<const NativeCallback>(
      [&](JObjectRef d) { heard.push_back(d ? "first" : "first:none"); });
  auto second = std::make_shared<const NativeCallback>(
      [&](JObjectRef d) { heard.push_back(d ? "second" : "second:none"); });
  native().RegisterEvent("User.Logout", first);
  native().RegisterEvent("User.Logout", second);
  native().RegisterEvent("User.Logout", first);
  plugin->Event("User.Logout", "{}");
  plugin->Event("User.Logout", "<html>");  // not JSON: no object
  plugin->Event("Other", "{}");            // no listener: dropped
  EXPECT_EQ(heard, (Calls{"first", "second", "first", "first:none", "second:none", "first:none"}));

  heard.clear();
  native().RemoveEvent("User.Logout", first);
  native().OnEvent("User.Logout", "{}");
  EXPECT_EQ(heard, (Calls{"first", "second"}));
}

TEST_F(NativeModuleTest, ThePluginsStringsPassUnchangedAndDeviceInfoIsAnObject) {
  EXPECT_EQ(NativeModule::GetTDAppID(), "td-app");
  EXPECT_EQ(NativeModule::GetChannelName(), "channel");
  EXPECT_EQ(NativeModule::GetPkgType(), "pkg");
  EXPECT_EQ(NativeModule::GetDeviceInfo()["OS"]->OptString(), "test");
  plugin->deviceInfo = "not an object";
  EXPECT_EQ(NativeModule::GetDeviceInfo()->Count(), 0);
}

TEST_F(NativeModuleTest, OpenNativeViewOpensThePageOutsideTvMode) {
  native().OpenNativeView("https://example.com/page");
  EXPECT_EQ(calls, (Calls{"openWebView(https://example.com/page)"}));
  calls.clear();
  Client::Ins->Config->TVMode = true;
  engine::LogCapture log;  // no screen stack in this test: the dialog says so
  native().OpenNativeView("https://example.com/page");
  EXPECT_TRUE(calls.empty());
}

// The device id rule, from a device whose protected preferences hold no id.
class DeviceIdTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    UseRecordingPlugin();
  }
};

TEST_F(DeviceIdTest, ThePluginsIdLosesItsSpacesAndIsStored) {
  plugin->deviceId = " 1234 abcd-ef ";
  EXPECT_EQ(NativeModule::GetDeviceID(), "1234abcd-ef");
  EXPECT_EQ(Security::PlayerPrefsAES::GetString("UDID"), "1234abcd-ef");
  // Asked once per installation: a new process reads it back, a later client never asks.
  NativeModule::ForgetDeviceID();
  calls.clear();
  EXPECT_EQ(NativeModule::GetDeviceID(), "1234abcd-ef");
  EXPECT_EQ(NativeModule::GetDeviceID(), "1234abcd-ef");
  EXPECT_TRUE(calls.empty());
  // Within a process the id, once known, is held: the preference going changes nothing.
  engine::PlayerPrefs::DeleteAll();
  plugin->deviceId = "another";
  EXPECT_EQ(NativeModule::GetDeviceID(), "1234abcd-ef");
  EXPECT_TRUE(calls.empty());
}

TEST_F(DeviceIdTest, AnEmptyOrAllZeroIdIsReplacedByThePlatformsId) {
  for (const char* bad :
       {"", "   ", "00000000-0000-0000-0000-000000000000", "0000 0000-0000-0000-0000-000000000000"}) {
    engine::PlayerPrefs::DeleteAll();
    NativeModule::ForgetDeviceID();
    plugin->deviceId = bad;
    const std::string id = NativeModule::GetDeviceID();
    EXPECT_FALSE(id.empty()) << '"' << bad << '"';
    EXPECT_EQ(id.find("00000000-0000"), std::string::npos) << id;
    EXPECT_EQ(Security::PlayerPrefsAES::GetString("UDID"), id);
  }
}

TEST_F(DeviceIdTest, AStoredIdSurvivesARestartOfTheClient) {
  plugin->deviceId = "first-device";
  StartClient();
  plugin->Answer(1, "{}");  // analytics fixes the id at its Init
  EXPECT_EQ(NativeModule::deviceID(), "first-device");
  Client::Ins->Destroy();
  Tick();
  calls.clear();
  plugin->deviceId = "another";
  StartClient();
  plugin->Answer(1, "{}");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "getDeviceID"), 0);
  EXPECT_EQ(NativeModule::GetDeviceID(), "first-device");
}

}  // namespace
}  // namespace PelPlugin::test
