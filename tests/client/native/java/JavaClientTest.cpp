// The client on the Java plug-in: the back end the build settings choose when they name a class
// path, and the client's start and a rewarded video answered from the plug-in's threads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/login/LoginModule.h"
#include "client/native/NativeModule.h"
#include "client/native/NativePluginFactory.h"
#include "engine/assets/DataDirectory.h"
#include "engine/core/Frame.h"
#include "engine/java/JavaObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/engine/java/TestJvm.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace PelPlugin {
namespace {

using engine::java::JavaClass;

// The test plug-in's jar: the second entry of the test class path.
std::string PluginJar() {
  const std::string jars = BOMBCLEAR_TEST_JARS;
  return jars.substr(jars.find(':') + 1);
}

class JavaClientTest : public support::JavaTest {
 protected:
  void SetUp() override {
    support::JavaTest::SetUp();
    engine::DataDirectory::Set(dataDir.Path());
    engine::PlayerPrefs::Open(dataDir / "prefs.db");
    NativeModule::UsePlugin(nullptr);
    NativeModule::ForgetDeviceID();
    JavaClass::Find("com.pelmora.NativePluginBase").CallStatic("reset");

    // The build's own settings with the test plug-in as the Java plug-in.
    std::string settings = support::ReadFile(BuildSettings::File());
    const std::string unset = "\"ClassPath\": \"\"";
    const size_t at = settings.find(unset);
    ASSERT_NE(at, std::string::npos) << "the default settings name no empty class path";
    settings.replace(at, unset.size(), "\"ClassPath\": \"" + PluginJar() + "\"");
    std::ofstream(dataDir / "settings.json") << settings;
    BuildSettings::UseFile(dataDir / "settings.json");
  }
  void TearDown() override {
    support::JavaTest::TearDown();  // destroys the client and every object
    NativeModule::UsePlugin(nullptr);
    NativeModule::ForgetDeviceID();
    BuildSettings::UseFile({});
    engine::PlayerPrefs::Close();
  }

  static std::string Calls() {
    return JavaClass::Find("com.pelmora.NativePluginBase").CallStatic<std::string>("calls");
  }
  // Waits for the plug-in's answering threads, then lets frames drain what they sent.
  static void AwaitAnswersAndTick() {
    JavaClass::Find("com.pelmora.NativePluginBase").CallStatic("awaitAnswers");
    engine::Frame::Tick(1.0f / 60);
  }

  support::TempDir dataDir{"bombclear-java-client"};
};

TEST_F(JavaClientTest, AConfiguredClassPathChoosesTheJavaPlugin) {
  EXPECT_EQ(CreateNativePlugin()->BackendName(), "java");
}

TEST_F(JavaClientTest, TheClientStartsOnAnswersFromThePluginsThreads) {
  bool ready = false;
  Client* client = Client::Create();
  client->Init([&] { ready = true; });
  EXPECT_EQ(NativeModule::GetJavaIns().BackendName(), "java");
  for (int frame = 0; frame < 10 && !ready; ++frame) AwaitAnswersAndTick();
  ASSERT_TRUE(ready);
  EXPECT_EQ(Calls().substr(0, 29), "setCallback(delegate)\ninit(1)");
  ASSERT_TRUE(client->Login->LoginData);
  EXPECT_EQ(client->Login->LoginData["uid"]->OptString(""), "u1");

  // A rewarded video watched to the end: the finish answer comes from the plug-in's thread.
  bool started = false;
  bool rewarded = false;
  client->Ads->ShowVideo(
      "game_resurrence", [&](Data::Json::JObjectRef) { started = true; },
      [&](Data::Json::JObjectRef finish) { rewarded = AdsModule::IsRewarded(finish); });
  AwaitAnswersAndTick();
  EXPECT_TRUE(started);
  EXPECT_TRUE(rewarded);
  EXPECT_NE(Calls().find("showVideoAds(game_resurrence,"), std::string::npos) << Calls();
}

}  // namespace
}  // namespace PelPlugin
