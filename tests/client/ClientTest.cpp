// The client's start: modules created in order, initialised one after the other, readied, and the
// application's pause and resume forwarded once it is initialised; and the game restart.
#include "client/Client.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/EventModule.h"
#include "client/ads/AdsModule.h"
#include "client/analytics/AnalytcsModule.h"
#include "client/analytics/AnalyticsService.h"
#include "client/iap/IAPModule.h"
#include "client/login/LoginModule.h"
#include "client/notification/NotificationModule.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Calls = std::vector<std::string>;

class ClientTest : public ClientFixture {};

TEST_F(ClientTest, CreateMakesThePersistentObjectClientAndPublishesIt) {
  Client* client = Client::Create();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(Client::Ins.get(), client);
  EXPECT_EQ(client->gameObject().name(), "Client");
  EXPECT_EQ(client->gameObject().scene(), &engine::SceneManager::PersistentScene());
  ASSERT_NE(client->Config, nullptr);  // loaded at once
  EXPECT_FALSE(Client::IsInited());
  EXPECT_EQ(client->Native, nullptr);  // no module before Init
  EXPECT_TRUE(client->modList.empty());
}

TEST_F(ClientTest, ModulesInitialiseInOrderAndTheEventModuleWaitsForTheInitAnswer) {
  UseRecordingPlugin();
  bool sawInitedInCallback = true;
  Client* client = StartClient([&] {
    calls.push_back("cb");
    sawInitedInCallback = Client::IsInited();
  });
  ASSERT_EQ(client->modList.size(), 7u);
  const std::vector<BaseModule*> order{client->Native.get(),      client->Event.get(), client->Ads.get(),
                                       client->Analytcs.get(),    client->Login.get(), client->IAP.get(),
                                       client->Notification.get()};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(client->modList[i].get(), order[i]) << i;

  // The plug-in has not answered "init": nothing after the native module has started.
  EXPECT_EQ(calls, (Calls{"setCallback", "init(1)"}));
  Tick(3);
  EXPECT_FALSE(Client::IsInited());

  // Without the publisher's accounts the plug-in's login data stays (with them, the automatic login
  // replaces it).
  plugin->Answer(1, R"({"Config": {"TypeName": "store", "IsCorvane": true}, "LoginData": {"openid": "p1"}})");
  // Modules 4 to 7 and the ready step run inside the advertising module's completion, before it
  // asks the plug-in to initialise its networks.
  // Analytics asks for the device id and starts its session with the analytics id and channel;
  // when ready, purchases ask the game centre for paid results with the game's package type.
  EXPECT_EQ(calls, (Calls{"setCallback", "init(1)", "getDeviceID", "getTDAppID", "getChannelName",
                          "cleanNotification", "getPkgType", "cb", "initAds"}));
  EXPECT_FALSE(sawInitedInCallback);
  EXPECT_TRUE(Client::IsInited());
  EXPECT_EQ(client->Config->TypeName, "store");
  EXPECT_TRUE(client->Config->IsCorvane);
  ASSERT_TRUE(client->Login->LoginData);
  EXPECT_EQ(client->Login->LoginData["openid"]->OptString(), "p1");
}

// The native configuration is applied before the next modules initialise: with the publisher's
// accounts on, the login module's automatic login (no stored credentials: it answers with none)
// replaces the plug-in's login data.
TEST_F(ClientTest, TheNativeConfigIsInPlaceWhenTheNextModulesInitialise) {
  UseRecordingPlugin();
  Client* client = StartClient();
  plugin->Answer(1, R"({"Config": {"UseVesk": true, "VeskAppID": "app-1"}, "LoginData": {"openid": "p1"}})");
  ASSERT_TRUE(Client::IsInited());
  EXPECT_TRUE(client->Config->UseVesk);
  EXPECT_FALSE(client->Login->LoginData) << "the login module initialised without the accounts";
}

TEST_F(ClientTest, ASecondInitChangesNothing) {
  UseRecordingPlugin();
  Client* client = StartClient();
  engine::LogCapture log;
  client->Init();
  EXPECT_EQ(client->modList.size(), 7u);
  EXPECT_EQ(calls, (Calls{"setCallback", "init(1)"}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ClientTest, AnInitAnswerThatIsNoObjectStillCompletesOnTheDefaults) {
  UseRecordingPlugin();
  Client* client = StartClient();
  engine::LogCapture log;
  plugin->Answer(1, "this is not json");
  EXPECT_TRUE(Client::IsInited());
  EXPECT_EQ(client->Config->TypeName, "test");
  EXPECT_FALSE(client->Login->LoginData);
  EXPECT_FALSE(log.Errors().empty());
}

TEST_F(ClientTest, PauseAndResumeReachNotificationsOnlyOnceInitialised) {
  UseRecordingPlugin();
  Client* client = StartClient();
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  EXPECT_EQ(calls, (Calls{"setCallback", "init(1)"}));  // still initialising: ignored

  plugin->Answer(1, "{}");
  // Ready has added the daily challenge; this case schedules a notification of its own instead.
  client->Notification->RepeatDayMessage.clear();
  auto info = std::make_shared<NotificationInfo>(NotificationInfo{"Challenge", "Come back", {19, 30, 0, 0}});
  client->Notification->AddRepeat(info);
  const std::string scheduled = "localNotification(Challenge,Come back," +
                                std::to_string(NotificationTime{19, 30, 0, 0}.ToTimeMillis()) + ",true)";
  calls.clear();
  engine::Application::SetPaused(true);
  EXPECT_EQ(calls, (Calls{scheduled}));
  engine::Application::SetPaused(false);
  // The analytics session starts again before the notifications are cancelled.
  EXPECT_EQ(calls, (Calls{scheduled, "getTDAppID", "getChannelName", "cleanNotification"}));
}

// The analytics service's session calls, in the fixture's journal of plug-in calls.
class SessionJournal final : public AnalyticsService {
 public:
  explicit SessionJournal(std::vector<std::string>& calls) : calls_(calls) {}
  void StartSession(const std::string&, const std::string&) override { calls_.push_back("StartSession"); }
  void EndSession() override { calls_.push_back("EndSession"); }
  void SetAccount(const std::string&) override {}
  void SetAccountName(const std::string&) override {}
  void SendEvent(const std::string&, const Data::Json::JObjectRef&) override {}

 private:
  std::vector<std::string>& calls_;
};

// Pause ends the analytics session before it schedules the notifications; resume starts the
// session again before it cancels them.
TEST_F(ClientTest, PauseEndsTheSessionThenSchedulesAndResumeStartsItThenCancels) {
  UseRecordingPlugin();
  AnalyticsService::Use(std::make_unique<SessionJournal>(calls));
  Client* client = StartClient();
  plugin->Answer(1, "{}");
  client->Notification->RepeatDayMessage.clear();
  client->Notification->AddRepeat(
      std::make_shared<NotificationInfo>(NotificationInfo{"Challenge", "Come back", {19, 30, 0, 0}}));
  const std::string scheduled = "localNotification(Challenge,Come back," +
                                std::to_string(NotificationTime{19, 30, 0, 0}.ToTimeMillis()) + ",true)";
  calls.clear();
  engine::Application::SetPaused(true);
  EXPECT_EQ(calls, (Calls{"EndSession", scheduled}));
  calls.clear();
  engine::Application::SetPaused(false);
  EXPECT_EQ(calls, (Calls{"getTDAppID", "getChannelName", "StartSession", "cleanNotification"}));
  AnalyticsService::Use(nullptr);
}

TEST_F(ClientTest, InitLogsItsStartAndItsEndBeforeTheCallback) {
  UseRecordingPlugin();
  engine::LogCapture log;
  std::vector<std::string> linesAtCallback;
  StartClient([&] { linesAtCallback = log.Lines(); });
  EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "客户端开始初始化"), 1);
  EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "客户端初始化结束"), 0);
  plugin->Answer(1, "{}");
  ASSERT_FALSE(linesAtCallback.empty());
  EXPECT_EQ(linesAtCallback.back(), "客户端初始化结束");
  EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "客户端初始化结束"), 1);
}

TEST_F(ClientTest, DestroyClearsInsAndStopsForwarding) {
  UseRecordingPlugin();
  StartClient();
  plugin->Answer(1, "{}");
  const std::shared_ptr<NativeModule> native = Client::Ins->Native;
  ASSERT_TRUE(native->nativeDelegate);
  Client::Ins->Destroy();
  Tick();
  EXPECT_FALSE(native->nativeDelegate) << "the modules are destroyed with the client";
  EXPECT_FALSE(Client::Ins);
  EXPECT_FALSE(Client::IsInited());
  calls.clear();
  engine::Application::SetPaused(true);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ClientTest, AModuleCompletingAfterItsClientIsGoneStopsTheChain) {
  UseRecordingPlugin();
  StartClient();
  Client::Ins->Destroy();
  Tick();
  calls.clear();
  plugin->Answer(1, "{}");  // the old client's init answer, arriving late: there is no client now
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Client::Ins);
}

// The main scene as the start-up builds it: a screen root whose start step creates the client.
class Starter final : public engine::ComponentOf<Starter> {
 protected:
  void Start() override { Client::Create()->Init(); }
};

class RestartTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    engine::SceneManager::RegisterScene("Gaming", [](engine::Scene&) {
      engine::GameObject::Create("Canvas");
      engine::GameObject::Create("ModMenu")->AddComponent<Starter>();
    });
    engine::SceneManager::LoadScene("Gaming");
    Tick(2);  // the start step, and the plug-in's answer to "init" in the next frame
  }
};

TEST_F(RestartTest, RestartingOftenLeavesOneClientAndTheSceneAfresh) {
  ASSERT_TRUE(Client::IsInited());
  const size_t persistentRoots = engine::SceneManager::PersistentScene().roots().size();
  for (int round = 0; round < 40; ++round) {
    engine::Ref<Client> old = Client::Ins;
    engine::Ref<engine::GameObject> oldMenu = engine::SceneManager::ActiveScene().FindRoot("ModMenu");
    ASSERT_TRUE(oldMenu);
    old->RestartGame();
    // The caller returns first: nothing goes before the end of the frame.
    EXPECT_TRUE(old);
    Tick();
    EXPECT_FALSE(old) << round;
    EXPECT_FALSE(oldMenu) << round;
    Tick(2);
    ASSERT_TRUE(Client::Ins) << round;
    EXPECT_NE(Client::Ins.get(), old.get());
    EXPECT_TRUE(Client::IsInited()) << round;
    EXPECT_EQ(engine::SceneManager::ActiveScene().roots().size(), 2u);
    // Nothing piles up among the objects kept across loads: one client, the same helpers.
    EXPECT_EQ(engine::SceneManager::PersistentScene().roots().size(), persistentRoots) << round;
  }
}

TEST_F(RestartTest, ASecondRequestInTheSameFrameLoadsTheSceneOnce) {
  int loads = 0;
  engine::SceneManager::RegisterScene("Gaming", [&loads](engine::Scene&) {
    ++loads;
    engine::GameObject::Create("ModMenu")->AddComponent<Starter>();
  });
  Client::Ins->RestartGame();
  Client::Ins->RestartGame();
  Tick(3);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(Client::IsInited());
}

TEST_F(RestartTest, ObjectsKeptAcrossLoadsSurviveARestart) {
  engine::GameObject* kept = engine::GameObject::Create("GameCenter");
  engine::GameObject::DontDestroyOnLoad(kept);
  engine::Ref<engine::GameObject> ref(kept);
  Client::Ins->RestartGame();
  Tick(3);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(Client::IsInited());
}

}  // namespace
}  // namespace PelPlugin::test
