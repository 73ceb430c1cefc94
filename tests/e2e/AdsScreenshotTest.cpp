// The desktop plug-in's simulated advertisements in the running game, as the player sees them:
// pictures of the banner, the interstitial and the rewarded video checked pixel by pixel, played
// with taps through the window's input path.
#include <gtest/gtest.h>

#include <cmath>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/native/NativeModule.h"
#include "engine/assets/AtlasLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/e2e/GameFixture.h"

namespace bombclear::e2e {
namespace {

using engine::Color;
using engine::Texture2D;
using PelPlugin::Client;
using PelPlugin::Data::Json::JObjectRef;

bool Near(Color a, Color b, float tolerance = 0.08f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class AdsScreenshotTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    // The start-up made the client and started its modules.
    ASSERT_TRUE(Client::Ins);
    Play("wait 0.1");
    ASSERT_TRUE(Client::IsInited());
    atlas = Texture2D::LoadFile(engine::Resources::ContentDirectory() / "Atlas" / "UI.png");
    ASSERT_NE(atlas, nullptr);
  }
  // The colour in the middle of a sprite of the atlas "UI".
  Color SpriteColour(const std::string& sprite) const {
    const engine::Rect r = engine::AtlasLoader::FindSprite("UI/" + sprite)->rect;
    return atlas->GetPixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  }
  std::shared_ptr<Texture2D> Shot(const std::string& name) {
    Play("wait 0.02\nscreenshot " + (dataDir / name).string());  // a frame drawn after the last change
    return Texture2D::LoadFile(dataDir / name);
  }
  static engine::GameObject* AdObject(const std::string& path) {
    return engine::SceneManager::PersistentScene().Find("DesktopAds(AUTO)/" + path);
  }
  PelPlugin::AdsModule& ads() { return *Client::Ins->Ads; }

  std::shared_ptr<Texture2D> atlas;
  std::vector<std::string> heard;
  // The board's own pair for an advertisement: freeze the game while it plays.
  PelPlugin::AdCallback Start() {
    return [this](JObjectRef) {
      heard.push_back("start");
      engine::Time::SetTimeScale(0);
    };
  }
  PelPlugin::AdCallback Finish() {
    return [this](JObjectRef ret) {
      heard.push_back(PelPlugin::AdsModule::IsRewarded(ret) ? "finish:true" : "finish:false");
      engine::Time::SetTimeScale(1);
    };
  }
};

TEST_F(AdsScreenshotTest, TheBannerIsAStripAcrossTheBottom) {
  const Color strip{0.09f, 0.11f, 0.17f, 1};
  ads().HideBanner();  // the in-game screen asked for one when it was shown
  Play("wait 0.1");
  const auto before = Shot("no-banner.png");
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(Near(before->GetPixel(535, 955), strip));
  ads().ShowBanner("");
  const auto shown = Shot("banner.png");
  ASSERT_NE(shown, nullptr);
  // 150 of the 1920 reference units: 75 pixels of this 960-pixel window.
  for (int x : {2, 530, 537}) {
    EXPECT_TRUE(Near(shown->GetPixel(x, 958), strip)) << x;
    EXPECT_TRUE(Near(shown->GetPixel(x, 887), strip)) << x;
    EXPECT_FALSE(Near(shown->GetPixel(x, 880), strip)) << x;
  }
  ads().HideBanner();
  Play("wait 0.1");
  const auto hidden = Shot("banner-hidden.png");
  EXPECT_TRUE(Near(hidden->GetPixel(535, 955), before->GetPixel(535, 955)));
}

TEST_F(AdsScreenshotTest, TheInterstitialShowsItsCloseControlAfterTheCountdown) {
  ads().ShowInter("game_over", Start(), Finish());
  Play("wait 1");
  const auto counting = Shot("inter-counting.png");
  ASSERT_NE(counting, nullptr);
  engine::GameObject* close = AdObject("Interstitial/Card/Close");
  ASSERT_NE(close, nullptr);
  const engine::Vector2 at = PointOf(*close);
  const Color button = SpriteColour("w_button_round");
  EXPECT_FALSE(Near(counting->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y) + 24), button));
  EXPECT_EQ(heard, (std::vector<std::string>{"start"}));
  EXPECT_EQ(engine::Time::timeScale(), 0);

  Play("wait 2.5");
  const auto closable = Shot("inter-closable.png");
  EXPECT_TRUE(Near(closable->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y) + 24), button, 0.12f));
  Play("tap " + AtObject(*close) + "\nwait 0.1");
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "finish:true"}));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(AdObject("Interstitial"), nullptr);
}

// The advertisement holds the touches as it holds the keys: two fingers spread over it leave the
// board's zoom alone, and the same pinch once it has closed zooms the board.
TEST_F(AdsScreenshotTest, APinchOverTheInterstitialDoesNotZoomTheBoard) {
  const std::string pinch = "pinch 270 480 60 300 0.3\nwait 0.1";
  ads().ShowInter("game_over", Start(), Finish());
  Play("wait 0.1");
  ASSERT_NE(AdObject("Interstitial"), nullptr);
  Play(pinch);
  EXPECT_FLOAT_EQ(board().parent->localScale().x, 1);
  EXPECT_FALSE(board().isShrink);

  Play("wait 3.5\nkey escape\nwait 0.1");
  ASSERT_EQ(AdObject("Interstitial"), nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "finish:true"}));
  Play(pinch);
  EXPECT_GT(board().parent->localScale().x, 1.2f);
}

TEST_F(AdsScreenshotTest, TheRewardedVideoFillsItsProgressBarAndRewardsOnlyAWholeWatch) {
  const Color fill = SpriteColour("w_slider_fill"), track = SpriteColour("w_slider_bg");
  ASSERT_FALSE(Near(fill, track));
  ads().ShowVideo("game_resurrence", Start(), Finish());
  Play("wait 2.5");
  const auto halfway = Shot("video-halfway.png");
  ASSERT_NE(halfway, nullptr);
  engine::GameObject* bar = AdObject("Video/Card/Progress");
  ASSERT_NE(bar, nullptr);
  const engine::Vector2 middle = PointOf(*bar);
  // The bar is 760 units (380 pixels) long: about half of it is filled.
  const int y = static_cast<int>(middle.y);
  EXPECT_TRUE(Near(halfway->GetPixel(static_cast<int>(middle.x) - 120, y), fill, 0.12f));
  EXPECT_TRUE(Near(halfway->GetPixel(static_cast<int>(middle.x) + 120, y), track, 0.12f));

  // Closed early: no reward.
  Play("tap " + AtObject(*AdObject("Video/Card/Close")) + "\nwait 0.1");
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "finish:false"}));

  // Watched to the end: the reward, and the player closes nothing.
  heard.clear();
  ads().ShowVideo("game_resurrence", Start(), Finish());
  Play("wait 5.5");
  EXPECT_EQ(heard, (std::vector<std::string>{"start", "finish:true"}));
  EXPECT_EQ(AdObject("Video"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdsScreenshotTest, NativeAndFloatAdsArePanelsAtTheirCorners) {
  const Color panel{0.04f, 0.45f, 0.47f, 1};  // the panels' teal
  const auto before = Shot("no-panels.png");
  // A native ad across the middle of the screen, a floating one in the top-right corner.
  Client::Ins->Native->ShowNativeAds("menu", "0.1|0.4|0.8|0.2");
  Client::Ins->Native->ShowFloatAds("corner", "0.7|0.02|0.28|0.08");
  const auto shown = Shot("panels.png");
  ASSERT_NE(shown, nullptr);
  struct Spot {
    int x, y;
    bool inPanel;
  };
  // Window pixels of 540 × 960: the native panel spans x 54..486, y 384..576.
  for (const Spot& s : {Spot{60, 390, true}, Spot{480, 570, true}, Spot{40, 390, false}, Spot{60, 600, false},
                        Spot{390, 25, true}, Spot{525, 90, true}, Spot{370, 25, false}}) {
    EXPECT_EQ(Near(shown->GetPixel(s.x, s.y), panel, 0.1f), s.inPanel) << s.x << "," << s.y;
    if (s.inPanel) {
      EXPECT_FALSE(Near(before->GetPixel(s.x, s.y), panel, 0.1f)) << s.x << "," << s.y;
    }
  }
  Client::Ins->Native->HideNativeAds();
  Client::Ins->Native->HideFloatAds();
  const auto hidden = Shot("panels-hidden.png");
  EXPECT_FALSE(Near(hidden->GetPixel(60, 390), panel, 0.1f));
}

}  // namespace
}  // namespace bombclear::e2e
