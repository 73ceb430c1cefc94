/*
 * Tests zooming a scroll view's content by wheel and by slider. Wheel events go straight to the
 * scroll component, and its resize event is recorded so that the tests see changes as well as
 * results. The last test adds a trigger that ties the factor to a slider and a text in both
 * directions.
 */
#include "screens/UIScroll.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "screens/UIScrollTrigger.h"
#include "tests/support/EngineFixture.h"

namespace bombclear {
namespace {

using engine::GameObject;

class UIScrollTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject* view = GameObject::Create("ScrollView");
    scroll = view->AddComponent<UIScroll>();
    scroll->content = &GameObject::Create("Content", view)->transform();
    scroll->OnResize().AddListener([this](float v) { resizes.push_back(v); });
  }
  void Wheel(float dx, float dy) {
    engine::PointerEventData e;
    e.scrollDelta = {dx, dy};
    scroll->OnScroll(e);
  }
  UIScroll* scroll = nullptr;
  std::vector<float> resizes;
};

TEST_F(UIScrollTest, WheelZoomsByWholeStepsWithinTheRange) {
  struct Step {
    float dx, dy, factor;
  };
  // The factor starts at 1 and stays within 1 to 3. The third step is held at 3, -5 from 3 is held
  // at 1, and 0.4 from 1 gives 1.4, which rounds back to 1.
  const Step steps[] = {{0, 1, 2}, {0, 1, 3}, {0, 1, 3}, {0, -5, 1}, {0, 0.4f, 1}, {3, 1, 3}, {0.5f, -1, 2}};
  for (const Step& s : steps) {
    Wheel(s.dx, s.dy);
    EXPECT_EQ(scroll->SizeFactor(), s.factor) << s.dx << "," << s.dy;
  }
  EXPECT_EQ(resizes, (std::vector<float>{2, 3, 1, 3, 2}));  // no event where nothing changed
  EXPECT_EQ(scroll->content->localScale(), (engine::Vector3{2, 2, 0}));
}

TEST_F(UIScrollTest, RoundingGoesHalfToEven) {
  // With the upper bound raised to 10, 3.5 can round to 4 instead of stopping at the bound.
  scroll->maxFactor = 10;
  for (auto [in, out] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}, {2.6f, 3.0f}, {11.0f, 10.0f}, {-4.0f, 1.0f}}) {
    EXPECT_EQ(scroll->ClampFactorValue(in), out) << in;
  }
  scroll->wholeSizeFactor = false;
  EXPECT_EQ(scroll->ClampFactorValue(2.5f), 2.5f);
}

TEST_F(UIScrollTest, DisabledScrollIgnoresTheWheel) {
  scroll->SetEnabled(false);
  Wheel(0, 1);
  EXPECT_EQ(scroll->SizeFactor(), 1);
}

TEST_F(UIScrollTest, TriggerCouplesSliderTextAndZoom) {
  GameObject* controls = GameObject::Create("Controls");
  auto* slider = GameObject::Create("Slider", controls)->AddComponent<engine::Slider>();
  auto* text = GameObject::Create("Value", controls)->AddComponent<engine::Text>();
  auto* trigger = controls->AddComponent<UIScrollTrigger>();
  trigger->scaleSlider = slider;
  trigger->sliderValue = text;
  trigger->scrollView = scroll;
  Tick();  // the trigger starts
  EXPECT_EQ(scroll->minFactor, 1);
  EXPECT_EQ(scroll->maxFactor, 10);
  EXPECT_TRUE(slider->wholeNumbers());

  // The slider drives the zoom here; the wheel step below goes the other way, from 7 to 8 on the
  // slider and the text.
  slider->SetValue(7);
  EXPECT_EQ(scroll->content->localScale(), (engine::Vector3{7, 7, 0}));
  EXPECT_EQ(text->text(), "7");
  Wheel(0, 1);
  EXPECT_EQ(slider->value(), 8);
  EXPECT_EQ(text->text(), "8");
}

}  // namespace
}  // namespace bombclear
