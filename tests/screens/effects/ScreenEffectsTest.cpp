/*
 * Tests the visual feedback of buttons and the fades and animations that run when a stack shows a
 * screen. The button tests call the pointer handlers directly, then tick the engine and compare
 * the transform. Scale, offset and rotation feedback get one tick before the first event, because
 * they remember the resting pose when they start. The screen tests cover and uncover pages on a
 * stack and watch either the alpha of the shared black layer or the scale of the shown page.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/effects/Black.h"
#include "screens/effects/UIButtonActivate.h"
#include "screens/effects/UIButtonFeedback.h"
#include "screens/effects/UIFadeIn.h"
#include "screens/ui/UIStack.h"
#include "tests/support/EngineFixture.h"

namespace bombclear {
namespace {

using engine::GameObject;
using engine::PointerEventData;

class ScreenEffectsTest : public support::EngineFixture {};

TEST_F(ScreenEffectsTest, ScaleFeedbackShrinksOnPressAndReturnsOnRelease) {
  GameObject* button = GameObject::Create("Button");
  button->transform().SetLocalScale({1.5f, 1.5f, 1});
  auto* feedback = button->AddComponent<UIButtonScale>();
  Tick();  // start: remembers the scale
  PointerEventData e;
  feedback->OnPointerDown(e);
  // Three frames are 0.05 s, half of the animation, so the scale is near 1.5 - 0.55 * 0.5 = 1.225.
  // The pressed scale of 0.95 is a final value, not a factor on the 1.5.
  Tick(3, 1.0f / 60);  // halfway through 0.1 s, linear
  EXPECT_NEAR(button->transform().localScale().x, 1.5f + (0.95f - 1.5f) * 0.5f, 0.02f);
  // Seven frames in all make about 0.117 s, just past the end of the animation.
  Tick(4, 1.0f / 60);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.95f);
  feedback->OnPointerUp(e);
  Tick(7, 1.0f / 60);
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 1.5f);
}

TEST_F(ScreenEffectsTest, OffsetFeedbackSnapsBackWhenDisabledMidAnimation) {
  GameObject* button = GameObject::Create("Button");
  button->transform().SetLocalPosition({10, 20, 0});
  auto* feedback = button->AddComponent<UIButtonOffset>();
  Tick();
  PointerEventData e;
  feedback->OnPointerEnter(e);  // hover offset is zero: stays
  Tick(13);
  EXPECT_EQ(button->transform().localPosition(), (engine::Vector3{10, 20, 0}));
  feedback->OnPointerDown(e);
  Tick(5);
  EXPECT_NE(button->transform().localPosition(), (engine::Vector3{10, 20, 0}));
  // The button must be back at rest within this call, without another tick. The twenty ticks
  // afterwards show that the interrupted animation does not go on moving it.
  feedback->SetEnabled(false);
  EXPECT_EQ(button->transform().localPosition(), (engine::Vector3{10, 20, 0}));
  Tick(20);
  EXPECT_EQ(button->transform().localPosition(), (engine::Vector3{10, 20, 0}));
}

TEST_F(ScreenEffectsTest, RotationFeedbackTurnsByTheEulerAngle) {
  GameObject* button = GameObject::Create("Button");
  auto* feedback = button->AddComponent<UIButtonRotation>();
  feedback->pressed = {0, 0, 15};
  Tick();
  PointerEventData e;
  feedback->OnPointerDown(e);
  Tick(20);
  EXPECT_FLOAT_EQ(button->transform().localRotation(), 15);
  // Leaving the button without releasing it also ends the press, so the angle returns to 0.
  feedback->OnPointerExit(e);
  Tick(20);
  EXPECT_FLOAT_EQ(button->transform().localRotation(), 0);
}

TEST_F(ScreenEffectsTest, ActivateSwitchesItsTargetOnClick) {
  GameObject* panel = GameObject::Create("Panel");
  auto* hide = GameObject::Create("Close")->AddComponent<UIButtonActivate>();
  hide->target = panel;
  hide->state = false;
  PointerEventData e;
  hide->OnPointerClick(e);
  EXPECT_FALSE(panel->activeSelf());
  hide->state = true;
  hide->OnPointerClick(e);
  EXPECT_TRUE(panel->activeSelf());
}

// A concrete component type over UIStack, so that the fixture can add the stack to an object with
// AddComponent.
class Stack : public engine::ComponentOf<Stack, PelUI::UIStack> {};

// A screen with UIFadeIn on a stack, and the black layer.
class FadeInTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* layer = GameObject::Create("Black");
    group = layer->AddComponent<engine::CanvasGroup>();
    layer->AddComponent<Black>();
    GameObject* stackObject = GameObject::Create("Stack");
    stackObject->AddComponent<engine::Canvas>();
    stack = stackObject->AddComponent<Stack>();
    // The pages are detached sources owned by the fixture. What the stack shows is the Instance in
    // the group that Cover returns, so a test sets up the source before covering.
    screen = GameObject::CreateDetached("Screen");
    fade = screen->AddComponent<UIFadeIn>();
    other = GameObject::CreateDetached("Other");
  }
  // The black layer's alpha after `frames`, or -1 when it is hidden.
  float Alpha() { return group->gameObject().activeSelf() ? group->alpha() : -1; }

  engine::CanvasGroup* group = nullptr;
  Stack* stack = nullptr;
  std::shared_ptr<GameObject> screen, other;
  UIFadeIn* fade = nullptr;
};

TEST_F(FadeInTest, FadesWhenShownAndWhenUncovered) {
  for (bool onlyOnResume : {false, true}) {
    SCOPED_TRACE(onlyOnResume);
    fade->onlyOnResume = onlyOnResume;
    EXPECT_EQ(Alpha(), -1);  // the layer hides itself when it wakes
    stack->Cover({screen.get()}, {});
    if (onlyOnResume) {
      EXPECT_EQ(Alpha(), -1);
    } else {
      EXPECT_EQ(Alpha(), 1);
      Tick(15);
      // The tolerance is wide because only a fade in progress matters here: any alpha between 0.2
      // and 0.8 passes.
      EXPECT_NEAR(Alpha(), 0.5f, 0.3f);
      Tick(20);
      EXPECT_EQ(Alpha(), -1);  // faded out over 0.5 s and hidden again
    }
    // The covering page has no UIFadeIn, so the layer stays hidden until the first page is
    // uncovered.
    stack->Cover({other.get()}, {});
    EXPECT_EQ(Alpha(), -1);
    stack->Back();  // the covering page goes: fade in again
    EXPECT_EQ(Alpha(), 1);
    Tick(35);
    EXPECT_EQ(Alpha(), -1);
    // Takes the first page off too, so the next pass begins with an empty stack.
    stack->Back();
    Tick();
  }
}

TEST_F(FadeInTest, TweenOnUIShowReplaysTheScreensAnimations) {
  auto* animation = screen->AddComponent<engine::TweenAnimation>();
  animation->kind = engine::TweenAnimation::Kind::Scale;
  animation->hasStartValue = true;
  animation->startValue = {0.5f, 0.5f, 1};
  animation->endValue = {1, 1, 1};
  animation->duration = 0.2f;
  screen->AddComponent<TweenOnUIShow>();
  auto group1 = stack->Cover({screen.get()}, {});
  // The animation plays on the shown instance, so its scale is read there and not on the source
  // screen.
  GameObject* shown = group1->Items.at(0).Instance.get();
  // Checked before any tick: the start value must already apply when Cover returns, or the page
  // would appear at full size first.
  EXPECT_FLOAT_EQ(shown->transform().localScale().x, 0.5f);
  Tick(15);
  EXPECT_FLOAT_EQ(shown->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace bombclear
