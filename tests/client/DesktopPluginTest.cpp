// The desktop plug-in as the game meets it: through the client's modules, answering on the next
// frame, with its simulated advertisements played through real pointer input.
#include "client/native/DesktopPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/native/NativeModule.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/device/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"
#include "screens/BackKeys.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;

// What an advertisement's callbacks heard, in order: "start", "finish:true", "finish:false",
// "finish:none".
struct AdJournal {
  // Both callbacks capture this journal by address, so it has to outlive each advertisement it is
  // handed to.
  std::vector<std::string> heard;
  AdCallback Start() {
    return [this](JObjectRef) { heard.push_back("start"); };
  }
  AdCallback Finish() {
    // The null answer is sorted out first, so IsRewarded is only asked about a real object.
    // "finish:none" thus means no object came, and "finish:false" an object that grants no reward.
    return [this](JObjectRef ret) {
      heard.push_back(!ret ? "finish:none" : AdsModule::IsRewarded(ret) ? "finish:true" : "finish:false");
    };
  }
};

// SetUp runs no frame after starting the client, so each test begins with "init" still unanswered.
// A test that needs an initialised client calls Tick() once first.
class DesktopPluginTest : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    // The device information and the panel rectangles below are checked against this size.
    engine::Screen::SetSize(1080, 1920);
    // TapOn needs an event system in the scene to turn pointer input into clicks.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto desktop = std::make_unique<DesktopPlugin>();
    // The pointer is taken before the move, because ownership passes to NativeModule. The plug-in
    // must be in place before StartClient, whose "init" goes to it.
    desktopPlugin = desktop.get();
    NativeModule::UsePlugin(std::move(desktop));
    StartClient();
  }
  void TearDown() override {
    // The screen size is engine-wide state and would otherwise carry over into the next test.
    engine::Screen::Reset();
    ClientFixture::TearDown();
  }

  AdsModule& ads() { return *Client::Ins->Ads; }
  // The path is relative to the plug-in's own overlay root in the persistent scene, for example
  // "Video/Card/Close". Null means that no such object exists, which is how the tests tell that an
  // advertisement is gone.
  static engine::GameObject* AdObject(const std::string& path) {
    return engine::SceneManager::PersistentScene().Find("DesktopAds(AUTO)/" + path);
  }
  // Frames of unscaled time, with the game's clock frozen as it is while an ad plays.
  void Wait(float seconds) {
    // The step is added up in floating point, so the number of frames may be off by one. Tests
    // keep their waits well clear of a limit, such as 4.5 s and then 1 s more around a 5 s video.
    for (float t = 0; t < seconds; t += 0.1f) Tick(1, 0.1f);
  }

  // Presses and releases a key, a frame each, through the engine's input.
  static void PressKey(engine::Key key) {
    // Down and up get a frame each, so that the game polls them as two separate states of the key.
    for (auto type : {engine::InputEvent::Type::KeyDown, engine::InputEvent::Type::KeyUp}) {
      engine::InputEvent e;
      e.type = type;
      e.key = key;
      engine::Input::Feed(e);
      Tick();
    }
  }

  // Not owned; it gives tests direct access to calls they make without going through the client's
  // modules.
  DesktopPlugin* desktopPlugin = nullptr;
};

TEST_F(DesktopPluginTest, InitIsAnsweredOnTheNextFrameWithTheNativeConfigOfTheBuild) {
  EXPECT_FALSE(Client::IsInited());  // not inside the call
  Tick();
  ASSERT_TRUE(Client::IsInited());
  // content/Settings/default.json, "NativeConfig"
  EXPECT_EQ(Client::Ins->Config->TypeName, "desktop");
  EXPECT_TRUE(Client::Ins->Config->SupportQuit);
  EXPECT_FALSE(Client::Ins->Config->SupportPay);
}

TEST_F(DesktopPluginTest, ARewardedVideoWatchedToTheEndAnswersStatusTrue) {
  Tick();
  ASSERT_TRUE(ads().IsVideoReady("game_resurrence"));
  AdJournal journal;
  ads().ShowVideo("game_resurrence", journal.Start(), journal.Finish());
  // Neither callback may run inside ShowVideo; the start is heard one frame later.
  EXPECT_TRUE(journal.heard.empty());
  Tick();
  EXPECT_EQ(journal.heard, (std::vector<std::string>{"start"}));
  engine::Time::SetTimeScale(0);  // as the game does when the ad starts
  ASSERT_NE(AdObject("Video"), nullptr);
  // The scale is 0 here, so only unscaled time can carry the video on. The two waits bracket its
  // end: 4.5 s is short of the 5 s, 5.5 s is past them.
  Wait(4.5f);
  EXPECT_EQ(journal.heard.size(), 1u) << "the video is 5 s long";
  Wait(1);
  EXPECT_EQ(journal.heard, (std::vector<std::string>{"start", "finish:true"}));
  // One more frame lets a destroy requested along with the answer take effect.
  Tick();
  EXPECT_EQ(AdObject("Video"), nullptr);
}

TEST_F(DesktopPluginTest, ARewardedVideoClosedEarlyAnswersStatusFalse) {
  Tick();
  AdJournal journal;
  ads().ShowVideo("game_resurrence", journal.Start(), journal.Finish());
  Tick();
  // Two of the five seconds have played, so closing now must not earn the reward.
  Wait(2);
  TapOn(AdObject("Video/Card/Close"));
  Tick();
  EXPECT_EQ(journal.heard, (std::vector<std::string>{"start", "finish:false"}));
  EXPECT_EQ(AdObject("Video"), nullptr);
}

TEST_F(DesktopPluginTest, TheInterstitialCanBeClosedOnlyAfterItsCountdown) {
  Tick();
  AdJournal journal;
  ads().ShowInter("game_over", journal.Start(), journal.Finish());
  Tick();
  // The close control exists from the start but is inactive, and Find returns it all the same. The
  // pointer stays good for the second tap because the same overlay is still up.
  engine::GameObject* close = AdObject("Interstitial/Card/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeSelf());
  Wait(1);
  // A tap where the close control will be does nothing yet: the overlay takes it.
  TapOn(close);
  EXPECT_EQ(journal.heard, (std::vector<std::string>{"start"}));
  // The countdown has to end between the first tap, at roughly 1 s, and this point, at roughly 3.5
  // s.
  Wait(2.5f);
  EXPECT_TRUE(close->activeSelf());
  TapOn(close);
  Tick();
  // An interstitial closed after its countdown counts as finished, unlike a video closed early,
  // which answers false.
  EXPECT_EQ(journal.heard, (std::vector<std::string>{"start", "finish:true"}));
  EXPECT_EQ(AdObject("Interstitial"), nullptr);
}

// An advertisement covers the game: Escape goes to the ad (its close key once the close control
// shows) and never to the game's back-key handling under it; once the ad is gone it does again.
TEST_F(DesktopPluginTest, KeysReachTheAdvertisementNotTheGameUnderIt) {
  struct Case {
    bool video;
    float waitBeforeEscape;
    std::vector<std::string> heardAfterEscape;
  };
  const Case cases[] = {
      {true, 1, {"start", "finish:false"}},     // a video closes early: no reward
      {false, 1, {"start"}},                    // an interstitial's countdown is still running
      {false, 3.5f, {"start", "finish:true"}},  // its close control shows: Escape closes it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.video ? "video" : "interstitial") + " after " +
                 std::to_string(c.waitBeforeEscape));
    // In the first round this frame completes the client's start; in later rounds it lets the
    // previous round's destroyed handler go.
    Tick();
    // Each round gets a new back-key handler, so its flag starts at 0 and a 1 at the end can only
    // come from this round's second Escape.
    auto* back = engine::GameObject::Create("Back")->AddComponent<bombclear::QuitAApp>();
    AdJournal journal;
    if (c.video) {
      ads().ShowVideo("game_resurrence", journal.Start(), journal.Finish());
    } else {
      ads().ShowInter("game_over", journal.Start(), journal.Finish());
    }
    Tick();
    Wait(c.waitBeforeEscape);
    PressKey(engine::Key::Escape);
    Tick();
    EXPECT_EQ(journal.heard, c.heardAfterEscape);
    EXPECT_EQ(back->flag, 0) << "the game heard Escape through the advertisement";
    // Only the second case still has its advertisement here, since Escape came during the
    // countdown. That is why the branch taps the interstitial's control without asking for the
    // kind: 4 s more are enough for it to show.
    if (AdObject(c.video ? "Video" : "Interstitial") != nullptr) {
      Wait(4);
      TapOn(AdObject("Interstitial/Card/Close"));
      Tick();
    }
    ASSERT_EQ(AdObject(c.video ? "Video" : "Interstitial"), nullptr);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(back->flag, 1) << "with the advertisement gone, Escape is the game's again";
    // Left alive, this handler would hear the next round's keys beside the new one.
    engine::GameObject::Destroy(&back->gameObject());
  }
}

// The callback object as the plug-in meets it: every answer it is handed, as "id:content".
struct ReceivedAnswers final : NativeCallbackReceiver {
  std::vector<std::string> heard;
  void onCallback(int32_t id, const std::string& content) override {
    heard.push_back(std::to_string(id) + ":" + content);
  }
  // Events land in the same list as answers, so the size checks below would also catch an event
  // nobody expected.
  void onEvent(const std::string& evt, const std::string& content) override {
    heard.push_back(evt + ":" + content);
  }
};

// Id -1 means "no callback": it is never answered. A new callback object (a new client) drops the
// answers still due to the old one, whose ids the new client hands out again.
TEST_F(DesktopPluginTest, NoCallbackIdIsAnsweredAndANewCallbackObjectDropsThePending) {
  // A plug-in separate from the client's, so that the test can choose the callback ids and the
  // receiver itself.
  DesktopPlugin desktop;
  auto first = std::make_shared<ReceivedAnswers>();
  desktop.setCallback(first);
  desktop.login("{}", -1);
  desktop.order("{}", -1);
  desktop.showVideoAds("game_resurrence", -1, -1);
  desktop.login("{}", 7);
  Tick();
  // Four calls were made but one answer came: the login with id 7. The login, the order and the
  // video given -1 stay silent.
  ASSERT_EQ(first->heard.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests for the prefix
  // "7:".
  EXPECT_EQ(first->heard[0].rfind("7:", 0), 0u) << first->heard[0];

  desktop.login("{}", 1);
  auto second = std::make_shared<ReceivedAnswers>();
  // The receiver changes while the answer to id 1 is still due. It must reach neither object: the
  // first keeps its single answer and the second hears nothing.
  desktop.setCallback(second);
  Tick();
  EXPECT_EQ(first->heard.size(), 1u);
  EXPECT_TRUE(second->heard.empty());
}

TEST_F(DesktopPluginTest, ASecondAdWhileOneShowsIsAnsweredAsNotShown) {
  Tick();
  AdJournal first, second;
  ads().ShowInter("game_over", first.Start(), first.Finish());
  // Requested in the same frame as the interstitial, so the refusal cannot depend on the first
  // overlay having been up for a while. The refused video gets its finish with no start before it.
  ads().ShowVideo("game_resurrence", second.Start(), second.Finish());
  Tick();
  EXPECT_EQ(first.heard, (std::vector<std::string>{"start"}));
  EXPECT_EQ(second.heard, (std::vector<std::string>{"finish:false"}));
}

TEST_F(DesktopPluginTest, AnAdOfAClientThatIsGoneAnswersNoCallbackOfTheNextClient) {
  Tick();
  AdJournal old;
  ads().ShowVideo("game_resurrence", old.Start(), old.Finish());  // ids 2 and 3
  Tick();
  // The destroy takes effect at the end of the frame, so a frame must pass before the next client
  // starts.
  Client::Ins->Destroy();
  Tick();
  StartClient();
  Tick();
  ASSERT_TRUE(Client::IsInited());
  AdJournal fresh;
  // Callbacks of the new client under the same ids, waiting for answers of their own.
  Client::Ins->Native->Login({}, fresh.Start());
  Client::Ins->Native->Login({}, fresh.Finish());
  EXPECT_EQ(AdObject("Video"), nullptr);  // the old client's video went with it
  // Longer than the 5 s the old video would have run, so a finish that survived its client would
  // have arrived by now.
  Wait(6);
  EXPECT_EQ(old.heard, (std::vector<std::string>{"start"}));
  // The desktop answers a login with no object. Start() ignores its argument and notes "start";
  // Finish() notes "finish:none". An answer from the old video would have read "finish:true" or
  // "finish:false".
  EXPECT_EQ(fresh.heard, (std::vector<std::string>{"start", "finish:none"}));  // their own answers
}

TEST_F(DesktopPluginTest, AVideoTheBuildMarksNotReadyAnswersItsFinishWithoutPlaying) {
  Tick();
  // The build's own settings with "DesktopPlugin": {"VideoReady": false}.
  const std::filesystem::path own = BuildSettings::File();
  const std::string text = support::ReadFile(own);
  const Data::Json::JObjectRef settings = Data::Json::JObject::Parse(text);
  settings["DesktopPlugin"]->AsObject()->Add("VideoReady", false);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the settings are pointed at it.
  std::ofstream(dataDir / "settings.json") << settings->ToString();
  BuildSettings::UseFile(dataDir / "settings.json");

  // The client is already running, so the new value has to be picked up without a restart.
  EXPECT_FALSE(ads().IsVideoReady("game_resurrence"));
  AdJournal journal;
  ads().ShowVideo("game_resurrence", journal.Start(), journal.Finish());
  Tick();
  // The settings file in use is shared state. It is put back before the checks, and the last of
  // them relies on the default being in force again.
  BuildSettings::UseFile({});
  EXPECT_EQ(journal.heard, (std::vector<std::string>{"finish:false"}));
  EXPECT_EQ(AdObject("Video"), nullptr);
  EXPECT_TRUE(ads().IsVideoReady("game_resurrence"));  // the default build: ready
}

TEST_F(DesktopPluginTest, TheBannerComesAndGoes) {
  Tick();
  ads().ShowBanner("");
  // No frame has passed since ShowBanner, so the banner must be made inside the call.
  engine::GameObject* banner = AdObject("Banner");
  ASSERT_NE(banner, nullptr);
  ads().ShowBanner("");  // already shown: still one
  // A single hide follows two shows. If the second show had added another banner, one would still
  // be found after the frame.
  ads().HideBanner();
  Tick();
  EXPECT_EQ(AdObject("Banner"), nullptr);
}

TEST_F(DesktopPluginTest, ServicesTheDesktopLacksAnswerWithNoObject) {
  Tick();
  NativeModule& native = *Client::Ins->Native;
  std::vector<std::string> heard;
  // Builds a callback that notes its label and whether an object came. The label is captured as a
  // pointer, which is fine for string literals.
  const auto record = [&heard](const char* what) {
    return
        [&heard, what](JObjectRef ret) { heard.push_back(std::string(what) + (ret ? ":object" : ":none")); };
  };
  native.Login({}, record("login"));
  EXPECT_TRUE(heard.empty());
  Tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"login:none"}));
}

TEST_F(DesktopPluginTest, DeviceIdAndInfoDescribeThisMachine) {
  const std::string id = desktopPlugin->getDeviceID();
  EXPECT_TRUE(
      std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
      << id;
  // A second call must give the same id, not a newly made one.
  EXPECT_EQ(desktopPlugin->getDeviceID(), id);
  const JObjectRef info = Data::Json::JObject::Parse(desktopPlugin->getDeviceInfo());
  ASSERT_TRUE(info);
  EXPECT_FALSE(info["OS"]->OptString().empty());
  EXPECT_GT(info["CPUCount"]->OptInt(0), 0);
  EXPECT_GT(info["MemoryMB"]->OptLong(0), 0);
  EXPECT_EQ(info["ScreenWidth"]->OptInt(0), 1080);
  EXPECT_EQ(info["ScreenHeight"]->OptInt(0), 1920);
  EXPECT_EQ(desktopPlugin->getChannelName(), "desktop");
  EXPECT_EQ(desktopPlugin->getPkgType(), "desktop");
  EXPECT_EQ(desktopPlugin->getTDAppID().size(), 32u);
}

TEST_F(DesktopPluginTest, QuitAsksTheApplicationToQuit) {
  Tick();
  // Quitting only raises a request that can be read back, so the test goes on after it.
  EXPECT_FALSE(engine::Application::quitRequested());
  Client::Ins->Native->Quit();
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(DesktopPluginTest, NativeAndFloatAdsArePanelsWhereTheCornersSay) {
  Tick();
  // The fields act as x, y, width and height in fractions of the screen, with y counted from the
  // edge opposite to the one screen rectangles use. Here y becomes 1920 * (1 - 0 - 0.25) = 1440
  // and the height 1920 * 0.25 = 480; the float panel below gets 1920 * (1 - 0.5 - 0.5) = 0.
  desktopPlugin->showNativeAds("menu", "0|0|1|0.25");
  desktopPlugin->showFloatAds("corner", "0.5|0.5|0.5|0.5");
  Tick();
  const struct {
    const char* name;
    engine::Rect screen;
  } expected[] = {{"NativeAd", {0, 1440, 1080, 480}}, {"FloatAd", {540, 0, 540, 960}}};
  for (const auto& e : expected) {
    engine::GameObject* panel = AdObject(e.name);
    ASSERT_NE(panel, nullptr) << e.name;
    engine::Vector2 corners[4];
    panel->transform().GetWorldCorners(corners);
    const engine::Canvas* canvas =
        engine::SceneManager::PersistentScene().FindRoot("DesktopAds(AUTO)")->GetComponent<engine::Canvas>();
    // Corners 0 and 2 are diagonally opposite, so their difference in pixels is the panel's size.
    const engine::Vector2 low = canvas->WorldToScreen(corners[0]), high = canvas->WorldToScreen(corners[2]);
    EXPECT_NEAR(low.x, e.screen.x, 0.5f) << e.name;
    EXPECT_NEAR(low.y, e.screen.y, 0.5f) << e.name;
    EXPECT_NEAR(high.x - low.x, e.screen.width, 0.5f) << e.name;
    EXPECT_NEAR(high.y - low.y, e.screen.height, 0.5f) << e.name;
  }
  // Hiding one kind of panel must leave the other standing.
  desktopPlugin->hideNativeAds();
  Tick();
  EXPECT_EQ(AdObject("NativeAd"), nullptr);
  EXPECT_NE(AdObject("FloatAd"), nullptr);

  engine::LogCapture log;
  // Empty, too few fields, no numbers, a decimal comma and too many fields: each is refused with
  // one error and no panel, which makes five.
  for (const char* bad : {"", "0|0|1", "a|b|c|d", "0,5|0|1|1", "0|0|1|0.25|9"})
    desktopPlugin->showNativeAds("x", bad);
  EXPECT_EQ(log.Errors().size(), 5u);
  EXPECT_EQ(AdObject("NativeAd"), nullptr);
}

TEST_F(DesktopPluginTest, AnAnswerWhoseCallbackThrowsDoesNotStopTheOthers) {
  Tick();
  NativeDelegate& tables = *Client::Ins->Native->nativeDelegate;
  std::vector<std::string> heard;
  const int32_t first =
      tables.WrapCallback([](JObjectRef ret) { (void)ret["Status"]->AsString(); });  // throws
  const int32_t second = tables.WrapCallback([&heard](JObjectRef) { heard.push_back("second"); });
  // Both answers fall due in the same frame with the throwing one first. The second is heard only
  // if the exception is caught for each answer rather than around the whole batch.
  desktopPlugin->Answer(first, R"({"Status": true})");
  desktopPlugin->Answer(second, "{}");
  engine::LogCapture log;
  Tick();
  EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(DesktopPluginTest, AWebViewOpensInTheBrowserWithTheAddressAsOneArgument) {
  const auto opener = dataDir / "fake-opener";
  const auto record = dataDir / "opened.txt";
  {
    // The block closes the stream before the script is run; a file still open for writing may be
    // refused for execution.
    std::ofstream script(opener);
    // The script notes its argument count and first argument. It writes to a temporary name and
    // then renames, so once the record exists it is complete.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
           << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  engine::UrlOpener::SetProgram(opener.string());
  // The space, the & and the $( ) would be split or expanded if the address went through a shell.
  // The record must show one argument, unchanged.
  const std::string url = "https://example.com/help page?a=1&b=$(id)";
  Client::Ins->Native->OpenNativeView(url);  // not in TV mode: the plug-in opens it
  // The opener runs as a process of its own, so this waits in real time rather than frames, for at
  // most 10 s.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  engine::UrlOpener::SetProgram({});
  const std::string opened = support::ReadFile(record);
  EXPECT_EQ(opened, "1\n" + url + "\n");
}

TEST_F(DesktopPluginTest, VibrationShakesTheScreenAndPutsEverythingBack) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* board = engine::GameObject::Create("Board", canvas);
  // A start away from the origin tells putting the board back apart from setting it to zero.
  board->transform().SetAnchoredPosition({30, -40});
  Tick();
  Client::Ins->Native->Vibrator(200, 255);
  engine::Time::SetTimeScale(0);  // frozen game time does not stop it
  float furthest = 0;
  // Eight frames of 0.01 s sample the shake while it runs. The largest offset is kept, as a single
  // frame may lie close to the rest position. Only x moves.
  for (int frame = 0; frame < 8; ++frame) {
    Tick(1, 0.01f);
    furthest = std::max(furthest, std::abs(board->transform().anchoredPosition().x - 30));
    EXPECT_EQ(board->transform().anchoredPosition().y, -40);
  }
  EXPECT_GT(furthest, 4.0f);
  // By now 0.38 s have passed in all and the shake is over. The position must then match exactly,
  // not just nearly.
  Tick(30, 0.01f);
  EXPECT_EQ(board->transform().anchoredPosition(), (engine::Vector2{30, -40}));
}

}  // namespace
}  // namespace PelPlugin::test
