/*
 * Checks a slider's value rules and how pointer positions turn into values. SetUp lays an
 * 800-pixel track from x = 100 to 900, so a press at x maps to (x - 100) / 800 of the range, and a
 * listener records each reported value in changes. Tests that care about reports clear that list
 * after their own preparation. Fill and handle are checked through their anchors, which the slider
 * sets to the value's fraction of the track.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

class SliderTest : public EventFixture {
 protected:
  // A track 800 pixels wide from x = 100 to 900, at y 500..550, with a fill and a 40-pixel handle.
  void SetUp() override {
    EventFixture::SetUp();
    GameObject* track = Box("Slider", {100, 500, 800, 50});
    fill = GameObject::Create("Fill", track);
    // The fill lies over the track and must not take presses meant for it.
    fill->AddComponent<Image>()->SetRaycastTarget(false);
    // With no size of its own the fill spans exactly the area between its anchors.
    fill->transform().SetSizeDelta({0, 0});
    handle = GameObject::Create("Handle", track);
    handle->AddComponent<Image>();
    handle->transform().SetSizeDelta({40, 40});
    slider = track->AddComponent<Slider>();
    slider->SetFillRect(&fill->transform());
    slider->SetHandleRect(&handle->transform());
    slider->onValueChanged().AddListener([this](float v) { changes.push_back(v); });
  }
  GameObject* fill = nullptr;
  GameObject* handle = nullptr;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

struct ClampCase {
  float min, max;
  bool whole;
  float input, expected;
};

class SliderClampTest : public SliderTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClampTest, ValueIsClampedAndRounded) {
  const ClampCase c = GetParam();
  slider->SetMinValue(c.min);
  slider->SetMaxValue(c.max);
  slider->SetWholeNumbers(c.whole);
  slider->SetValue(c.input);
  // Whole numbers round halves to the even neighbour, 2.5 to 2 and 3.5 to 4, and the result stays
  // in range, so 0 becomes 1 and 11 becomes 10. NaN ends at the minimum.
  EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderClampTest,
                         ::testing::Values(ClampCase{0, 1, false, 0.3f, 0.3f}, ClampCase{0, 1, false, 2, 1},
                                           ClampCase{0, 1, false, -1, 0}, ClampCase{1, 10, true, 7.4f, 7},
                                           ClampCase{1, 10, true, 2.5f, 2}, ClampCase{1, 10, true, 3.5f, 4},
                                           ClampCase{1, 10, true, 0, 1}, ClampCase{1, 10, true, 11, 10},
                                           ClampCase{1, 10, true, NAN, 1},
                                           ClampCase{0, 100, true, 99.6f, 100}));

TEST_F(SliderTest, RangeChangesReclampAndReport) {
  slider->SetMaxValue(10);
  slider->SetValue(8);
  changes.clear();
  // Lowering the maximum below the current 8 pulls the value to 5, and this is the single report
  // the test expects.
  slider->SetMaxValue(5);
  EXPECT_EQ(slider->value(), 5);
  slider->SetValue(5);            // no change, no report
  slider->SetWholeNumbers(true);  // 5 is whole already
  slider->SetValueWithoutNotify(2);
  EXPECT_EQ(changes, std::vector<float>{5});
  EXPECT_EQ(slider->value(), 2);
}

TEST_F(SliderTest, PressOnTheTrackJumpsAndDragFollows) {
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  // (300 - 100) / 800 is 0.25. The handle is still at the left end, covering x 80 to 120, so the
  // press hits the bare track and the value jumps.
  Down({300, 525}, 1);  // a quarter along
  Tick();
  EXPECT_EQ(slider->value(), 25);
  EXPECT_FLOAT_EQ(fill->transform().anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle->transform().anchorMin().x, 0.25f);
  // (304 - 100) / 800 of 100 is 25.5.
  Move({304, 525}, 1);  // moves at once: no drag threshold for a slider
  Tick();
  EXPECT_EQ(slider->value(), 26) << "25.5 rounds to the even neighbour";
  Move({1000, 525}, 1);
  Tick();
  EXPECT_EQ(slider->value(), 100) << "past the end clamps";
  Up({1000, 525}, 1);
  Tick();
  EXPECT_EQ(changes, (std::vector<float>{25, 26, 100}));
}

TEST_F(SliderTest, GrippingTheHandleKeepsItsOffset) {
  // With a range of 800 one pixel is one unit, so the offset is easy to read.
  slider->SetMaxValue(800);
  slider->SetValue(400);  // handle centred at x = 500
  changes.clear();
  // The handle covers x 480 to 520, so this grips it 10 pixels right of its centre. That offset is
  // kept: at 610 the centre is at 600, which is value 500 and not 510.
  Down({510, 525}, 1);
  Tick();
  EXPECT_EQ(slider->value(), 400) << "no jump to the pointer";
  Move({610, 525}, 1);
  Tick();
  EXPECT_FLOAT_EQ(slider->value(), 500);
}

TEST_F(SliderTest, VerticalReversedSlider) {
  // The size grows evenly about the track's centre at (500, 525).
  slider->transform().SetSizeDelta({50, 800});  // now 800 tall, y 125..925
  slider->SetDirection(Slider::Direction::TopToBottom);
  slider->SetMaxValue(100);
  Down({500, 325}, 1);  // a quarter of the way up = three quarters from the top
  Tick();
  EXPECT_FLOAT_EQ(slider->value(), 75);
  // The fill hangs from the top, where the value is 0, and reaches down three quarters of the
  // track.
  EXPECT_FLOAT_EQ(fill->transform().anchorMin().y, 0.25f);
  EXPECT_FLOAT_EQ(fill->transform().anchorMax().y, 1);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  // The same spot on the track that gives a quarter of the range when the slider reacts.
  Tap({300, 525}, 1);
  EXPECT_EQ(slider->value(), 0);
}

}  // namespace
}  // namespace engine::testing
