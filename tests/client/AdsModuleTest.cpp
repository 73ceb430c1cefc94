// Advertising: the module's calls, the corners text, and the reward rule.
#include "client/ads/AdsModule.h"

#include <gtest/gtest.h>

#include "client/Client.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Calls = std::vector<std::string>;
using Data::Json::JObject;
using Data::Json::JObjectRef;

class AdsModuleTest : public ClientFixture {
 protected:
  // The base SetUp clears the plugin first, and StartInitialisedClient then uses up callback id 1
  // and empties the call list. Each test therefore begins with no recorded calls and with 2 as the
  // next callback id.
  void SetUp() override {
    ClientFixture::SetUp();
    StartInitialisedClient();
  }
  AdsModule& ads() { return *Client::Ins->Ads; }
};

// The test's callback and the recording plugin append to the same list, so its contents show their
// order. The module here is a second one, apart from the client's own.
TEST_F(AdsModuleTest, InitCompletesBeforeItAsksThePluginForItsNetworks) {
  AdsModule module;
  module.Init([&] { calls.push_back("completed"); });
  EXPECT_EQ(calls, (Calls{"completed", "initAds"}));
}

TEST_F(AdsModuleTest, RequestsGoToThePluginWithPlacementAndCallbackIds) {
  ads().ShowBanner("");
  ads().HideBanner();
  // The empty start callback reaches the plugin as -1 and takes no id, so the finish callback gets
  // 2. The two callbacks of ShowVideo below then get 3 and 4.
  ads().ShowInter("game_over", {}, [](JObjectRef) {});
  plugin->videoReady = false;
  EXPECT_FALSE(ads().IsVideoReady(""));
  plugin->videoReady = true;
  EXPECT_TRUE(ads().IsVideoReady("game_resurrence"));
  ads().ShowVideo(
      "game_resurrence", [](JObjectRef) {}, [](JObjectRef) {});
  ads().HideNative();
  ads().HideFloat();
  EXPECT_EQ(calls, (Calls{"showBannerAds()", "hideBannerAds", "showInterAds(game_over,-1,2)",
                          "isVideoAdsReady()", "isVideoAdsReady(game_resurrence)",
                          "showVideoAds(game_resurrence,3,4)", "hideNativeAds", "hideFloatAds"}));
}

// A null rectangle stops the request before the plugin is called; the log gets one error for each
// of the two kinds.
TEST_F(AdsModuleTest, NativeAndFloatAdsWithoutARectangleAreRefused) {
  engine::LogCapture log;
  ads().ShowNative(nullptr, "native");
  ads().ShowFloat(nullptr, "float");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[AdModule]:ShowNative Rect is NULL",
                                                    "[AdModule]:ShowFloat Rect is NULL"}));
}

// A screen-wide canvas and a widget on it, sized as fractions of the screen.
class CornersTest : public ClientFixture {
 protected:
  // With a zero size delta the widget fills exactly the area between its anchors. The screen size
  // must be set before FitToScreen, which takes the canvas size from it.
  engine::Transform& Widget(engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::Canvas>()->FitToScreen();
    engine::GameObject* widget = engine::GameObject::Create("Widget", root);
    widget->transform().SetAnchors(anchorMin, anchorMax);
    widget->transform().SetSizeDelta({0, 0});
    return widget->transform();
  }
};

TEST_F(CornersTest, TheRectangleAsFractionsFromTheTopLeft) {
  struct Case {
    engine::Vector2 min, max;
    const char* corners;
  };
  // Anchors count up from the bottom, while the text is left, top, width and height with the top
  // counted down. The strip from 0 to 0.1 in height thus has its top at 1 - 0.1 = 0.9, and its
  // width is 0.75 - 0.25 = 0.5.
  const Case cases[] = {
      {{0, 0.75f}, {1, 1}, "0|0|1|0.25"},               // the top quarter across the width
      {{0, 0.5f}, {0.5f, 1}, "0|0|0.5|0.5"},            // top-left corner at the screen's
      {{0.25f, 0}, {0.75f, 0.1f}, "0.25|0.9|0.5|0.1"},  // a strip near the bottom
      {{0, 0}, {1, 1}, "0|0|1|1"},
      {{0, 0}, {1.0f / 3, 1}, "0|0|0.3333333|1"},  // seven significant digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AdsModule::GetCornerInfo(Widget(c.min, c.max)), c.corners);
  }
}

TEST_F(CornersTest, ShowNativeSendsTheCornersOfItsWidget) {
  StartInitialisedClient();
  Client::Ins->Ads->ShowNative(&Widget({0, 0.75f}, {1, 1}), "menu");
  Client::Ins->Ads->ShowFloat(&Widget({0, 0.5f}, {0.5f, 1}), "corner");
  EXPECT_EQ(calls, (Calls{"showNativeAds(menu,0|0|1|0.25)", "showFloatAds(corner,0|0|0.5|0.5)"}));
}

// ClientFixture is used directly because AdsModuleTest would start a client. Neither callback of
// ShowVideo is answered, and the two calls leave two errors in all.
TEST_F(ClientFixture, WithoutAClientNoVideoIsReadyAndNothingIsShown) {
  engine::LogCapture log;
  AdsModule module;
  EXPECT_FALSE(module.IsVideoReady(""));
  int answered = 0;
  module.ShowVideo(
      "game_resurrence", [&](JObjectRef) { ++answered; }, [&](JObjectRef) { ++answered; });
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST(AdsRewardTest, OnlyTheBooleanTrueGrantsTheReward) {
  struct Case {
    const char* finish;
    bool rewarded;
  };
  // The key is case-sensitive and the value is not converted: 1 and "true" grant nothing, although
  // the packaged configuration does read the string "true" as a boolean.
  const Case cases[] = {
      {R"({"Status": true})", true},  {R"({"Status": false})", false},  {R"({"Status": 1})", false},
      {R"({"Status": 0})", false},    {R"({"Status": "true"})", false}, {R"({})", false},
      {R"({"status": true})", false}, {R"({"Status": null})", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdsModule::IsRewarded(JObject::Parse(c.finish)), c.rewarded) << c.finish;
  EXPECT_FALSE(AdsModule::IsRewarded({}));
}

}  // namespace
}  // namespace PelPlugin::test
