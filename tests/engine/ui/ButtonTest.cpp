/*
 * Drives buttons through simulated pointer input and checks clicks, visual states, dragging inside
 * a scroll view and copying. Presses, taps and drags are given as screen points, which must hit
 * the boxes laid out by the fixture. A click reaches listeners added in code and calls bound by
 * name, and these two kinds behave differently when the button is instantiated. Tests that look at
 * the pressed state run a frame after the pointer event before they read the image.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

class ButtonTest : public EventFixture {
 protected:
  // The box covers x 100 to 300 and y 100 to 200, so the point (150, 150) used below lies inside
  // it. The listener counts into the fixture, which must outlive the button's use.
  void SetUp() override {
    EventFixture::SetUp();
    object = Box("Button", {100, 100, 200, 100});
    image = object->GetComponent<Image>();
    button = object->AddComponent<Button>();
    button->SetTargetGraphic(image);
    button->onClick().AddListener([this] { ++clicks; });
  }
  GameObject* object = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClickCallsListenersOnlyWhileInteractable) {
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);
  // The button itself was switched on again just before, so only the group can be what blocks this
  // tap.
  object->AddComponent<CanvasGroup>()->SetInteractable(false);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1) << "a group that is not interactable disables the button";
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
}

TEST_F(ButtonTest, PressTintsTheGraphicAndReleaseRestoresItsOwnColour) {
  image->SetColor({1, 0.5f, 0, 1});
  ColorBlock colors;
  colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  button->SetColors(colors);
  Down({150, 150}, 1);
  Tick();
  // The tint multiplies the image's own colour channel by channel: 1 and 0.5 times 0.5 give 0.5
  // and 0.25.
  EXPECT_EQ(image->color(), (Color{0.5f, 0.25f, 0, 1}));
  // The game recolours the button while it is pressed: that becomes its own colour.
  image->SetColor({0, 0, 1, 1});
  Up({150, 150}, 1);
  Tick();
  EXPECT_EQ(image->color(), (Color{0, 0, 1, 1}));
  button->SetInteractable(false);
  // The disabled tint applies at once, without a frame, and multiplies the new blue: 1 becomes
  // 0.78 and alpha becomes 0.5.
  EXPECT_EQ(image->color(), (Color{0, 0, 0.78f, 0.5f}));
}

TEST_F(ButtonTest, SpriteSwapShowsThePressedSprite) {
  auto own = std::make_shared<Sprite>(Sprite{"own", "", {}, {}});
  auto pressed = std::make_shared<Sprite>(Sprite{"pressed", "", {}, {}});
  image->SetSprite(own);
  button->SetTransition(Selectable::Transition::SpriteSwap);
  SpriteState sprites;
  sprites.pressedSprite = pressed;
  button->SetSpriteState(sprites);
  Down({150, 150}, 1);
  Tick();
  EXPECT_EQ(image->spriteName(), "pressed");
  Up({150, 150}, 1);
  Tick();
  // The sprite set before the press has to be remembered, as the swap replaces what the image
  // shows.
  EXPECT_EQ(image->spriteName(), "own");
  EXPECT_EQ(image->color(), Color::white()) << "sprite swap leaves the colour alone";
}

TEST_F(ButtonTest, DraggingAScrollViewFromAButtonPansWithoutAClick) {
  GameObject* view = Box("View", {0, 0, 1080, 800});
  GameObject* content = Box("Content", {0, -800, 1080, 1600}, view);  // its top at the view's top
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetContent(&content->transform());
  scroll->SetHorizontal(false);
  // The rectangle is in screen coordinates even under a parent, which is why the taps at (150,
  // 450) land on it.
  GameObject* inner = Box("Inner", {100, 400, 200, 100}, content);
  auto* innerButton = inner->AddComponent<Button>();
  int innerClicks = 0;
  innerButton->onClick().AddListener([&] { ++innerClicks; });
  Tap({150, 450});
  // Shows that the point really hits the button; without this, the missing click after the drag
  // would prove nothing.
  ASSERT_EQ(innerClicks, 1) << "a tap on it clicks";

  const float before = content->transform().anchoredPosition().y;
  Drag({150, 450}, {150, 650});
  EXPECT_EQ(innerClicks, 1);
  // The pointer moves 200 up. Asking for more than 100 leaves room for movement that does not
  // reach the content.
  EXPECT_GT(content->transform().anchoredPosition().y, before + 100);
  EXPECT_NE(innerButton->currentSelectionState(), Selectable::SelectionState::Pressed)
      << "the button was released when the drag began";
}

TEST_F(ButtonTest, CopyKeepsTemplateBindingsButNotCodeListeners) {
  // A component with state of its own, so that a call on the original can be told from one on the
  // copy.
  struct Counter : ComponentOf<Counter> {
    int count = 0;
    void Bump() { ++count; }
  };
  // Ties the two names to the member function, so that a binding stored as text can find it when
  // the button is clicked.
  UIActions::Register<Counter>("Counter", "Bump", &Counter::Bump);
  auto* counter = object->AddComponent<Counter>();
  // The binding names the button's own object, and in the copy that reference must lead to the
  // copy.
  button->onClick().AddPersistentCall({object, "Counter", "Bump"});
  GameObject* copy = GameObject::Instantiate(*object, canvas);
  // Moves the copy away from the original, which ends at (300, 200), so the tap at the centre can
  // hit only the copy.
  copy->transform().SetAnchoredPosition({0, 0});  // the screen's centre
  Tick();
  Tap({540, 960});
  EXPECT_EQ(copy->GetComponent<Counter>()->count, 1) << "the binding follows the copy";
  EXPECT_EQ(counter->count, 0);
  EXPECT_EQ(clicks, 0) << "the original's listener is not the copy's";
}

}  // namespace
}  // namespace engine::testing
