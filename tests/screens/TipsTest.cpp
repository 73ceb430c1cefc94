// The game's messages: the timed tip panel, the toast and the busy indicator, from their templates.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/CommonTip.h"
#include "screens/ModTip.h"
#include "screens/ScreenComponents.h"
#include "screens/TipPanel.h"
#include "screens/WaitTip.h"
#include "tests/support/EngineFixture.h"

namespace bombclear {
namespace {

constexpr float kFrame = 1.0f / 60;

// A tip stack on a canvas, its templates read from the game's content directory.
class TipsTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::ComponentRegistry::RegisterEngineTypes();
    RegisterScreenComponents();
    engine::TemplateLoader::Install();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    tipStack = engine::GameObject::Create("ModTip", canvas);
    tipStack->AddComponent<engine::Canvas>();
    tipStack->AddComponent<ModTip>();
    Tick();
  }
  // Runs whole frames for `seconds` of game time.
  static void Run(float seconds) { Tick(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  engine::GameObject* tipStack = nullptr;
};

TEST_F(TipsTest, TipPanelShowsItsTextForTwoSecondsThenCallsBackAfterShrinking) {
  int called = 0;
  TipPanel::Show("Press back again to quit", [&called] { ++called; });
  ASSERT_TRUE(TipPanel::Ins);
  TipPanel& panel = *TipPanel::Ins;
  ASSERT_TRUE(panel.tipText);
  EXPECT_EQ(panel.tipText->text(), "Press back again to quit");
  EXPECT_EQ(ModTip::Ins->Pages().size(), 1u);
  Run(1.9f);
  EXPECT_FLOAT_EQ(panel.bg->localScale().x, 1);
  EXPECT_EQ(called, 0);
  Run(0.15f);  // 2.05 s: shrinking
  EXPECT_LT(panel.bg->localScale().x, 1);
  EXPECT_EQ(called, 0);
  Run(0.1f);  // 2.15 s
  EXPECT_FLOAT_EQ(panel.bg->localScale().x, 0);
  EXPECT_EQ(called, 1);
  Run(3);
  EXPECT_EQ(called, 1);
}

TEST_F(TipsTest, NextTipCoversThePreviousPanelWhoseCallbackStillRuns) {
  int first = 0, second = 0;
  TipPanel::Show("Win a Normal game to unlock Hard", [&first] { ++first; });
  TipPanel* before = TipPanel::Ins.get();
  Run(1);
  TipPanel::Show("Win a Hard game to unlock Expert", [&second] { ++second; });
  ASSERT_TRUE(TipPanel::Ins);
  EXPECT_NE(TipPanel::Ins.get(), before);
  EXPECT_FALSE(before->gameObject().activeSelf());  // covered
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "Win a Hard game to unlock Expert");
  EXPECT_EQ(ModTip::Ins->Pages().size(), 2u);
  Run(1.2f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  Run(1);
  EXPECT_EQ(second, 1);
}

TEST_F(TipsTest, FinishedPanelsDoNotPileUpOnTheTipStack) {
  for (int i = 0; i < 3; ++i) {
    TipPanel::Show("Win a Normal game to unlock Hard", {});
    Run(2.5f);
  }
  EXPECT_EQ(ModTip::Ins->Pages().size(), 1u);
  ASSERT_TRUE(TipPanel::Ins);
  EXPECT_TRUE(TipPanel::Ins->gameObject().activeSelf());
}

TEST_F(TipsTest, ToastFadesInHoldsAndFadesOutAndANewTextRestartsIt) {
  CommonTip::Show("Network error");
  ASSERT_TRUE(CommonTip::Ins);
  CommonTip& tip = *CommonTip::Ins;
  EXPECT_EQ(tip.gameObject().parent(), tipStack);  // spawned from the tip stack, not on it
  EXPECT_TRUE(ModTip::Ins->Pages().empty());
  Run(0.1f);
  EXPECT_GT(tip.CanvasGroup->alpha(), 0);  // fading in
  EXPECT_LT(tip.CanvasGroup->alpha(), 1);
  Run(0.4f);  // 0.5 s: fully shown, and the second text arrives
  EXPECT_FLOAT_EQ(tip.CanvasGroup->alpha(), 1);
  CommonTip::Show("Login failed");
  EXPECT_EQ(CommonTip::Ins.get(), &tip);  // the same toast
  EXPECT_EQ(tip.Content->text(), "Login failed");
  EXPECT_FLOAT_EQ(tip.CanvasGroup->alpha(), 0);
  Run(1.9f);  // 1.9 s after the second text: fading out, still there
  EXPECT_TRUE(tip.gameObject().activeSelf());
  EXPECT_GT(tip.CanvasGroup->alpha(), 0);
  Run(0.15f);  // 2.05 s
  EXPECT_FALSE(tip.gameObject().activeSelf());
}

// The busy indicator as the scene holds it: a canvas group on a full-screen object.
class WaitTipTest : public TipsTest {
 protected:
  void SetUp() override {
    TipsTest::SetUp();
    engine::GameObject* object = engine::GameObject::Create("WaitTip");
    group = object->AddComponent<engine::CanvasGroup>();
    object->AddComponent<WaitTip>();
    Tick();
  }
  engine::CanvasGroup* group = nullptr;
};

TEST_F(WaitTipTest, HidesItselfWhenItWakesAndAppearsOnlyAfterOneSecondOfRealTime) {
  ASSERT_TRUE(WaitTip::Ins);
  EXPECT_FALSE(WaitTip::Ins->gameObject().activeSelf());
  engine::Time::SetTimeScale(0);  // an advertisement stopped the game's clock
  WaitTip::Show();
  EXPECT_TRUE(WaitTip::Ins->gameObject().activeSelf());
  Run(0.95f);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  Run(0.2f);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  WaitTip::Hide();
  EXPECT_FALSE(WaitTip::Ins->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(group->alpha(), 0);
}

TEST_F(WaitTipTest, AWaitShorterThanASecondShowsNothing) {
  WaitTip::Show();
  Run(0.6f);
  WaitTip::Hide();
  Run(1);
  EXPECT_FALSE(WaitTip::Ins->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  WaitTip::Show();  // a new wait starts its own second
  Run(0.6f);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  Run(0.6f);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
}

}  // namespace
}  // namespace bombclear
