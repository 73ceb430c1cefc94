/*
 * Checks how a scroll view moves its content under drags, inertia, edge limits, the wheel and
 * direct calls. SetUp places a 2000 by 2000 content in a 1080 by 800 view with their top-left
 * corners together, so the content can travel 920 to the left and 1200 upwards. The moved method
 * measures travel from the position stored in start, and Settle runs frames until the motion has
 * ended. Tests of plain dragging switch inertia off so that no glide adds to the distance.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

class ScrollRectTest : public EventFixture {
 protected:
  // A view over the lower 800 pixels of the screen; its content 2000 × 2000, top-left at the view's.
  void SetUp() override {
    EventFixture::SetUp();
    view = Box("View", {0, 0, 1080, 800});
    content = Box("Content", {0, -1200, 2000, 2000}, view);
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(&content->transform());
    start = content->transform().anchoredPosition();
  }
  Vector2 moved() const { return content->transform().anchoredPosition() - start; }
  // Runs frames until the content stops moving; returns how many it took (limit + 1 if it never did).
  int Settle(int limit = 600) {
    for (int frame = 0; frame <= limit; ++frame) {
      const Vector2 before = content->transform().anchoredPosition();
      Tick();
      // Both conditions are needed: a slow or turning motion may leave the position unchanged for
      // one frame while there is still speed. Returning limit + 1 otherwise lets callers check for
      // at most limit.
      if (content->transform().anchoredPosition() == before && scroll->velocity() == Vector2{}) return frame;
    }
    return limit + 1;
  }

  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
  Vector2 start;
};

TEST_F(ScrollRectTest, DragPansByThePointersMovementSinceTheDragBegan) {
  scroll->SetInertia(false);
  Drag({500, 400}, {200, 500}, 4);  // the drag begins at the first move, at (425, 425)
  // From the start of the drag at (425, 425) to (200, 500) is -225 across and 75 up; the 75 pixels
  // covered before it began are not made up.
  EXPECT_FLOAT_EQ(moved().x, -225);
  EXPECT_FLOAT_EQ(moved().y, 75);
}

TEST_F(ScrollRectTest, ReleasedWithSpeedItGlidesAndStops) {
  Down({800, 400});
  Tick();
  for (float x : {760.0f, 720.0f, 680.0f, 640.0f}) {  // 40 px a frame: 2400 px/s
    Move({x, 400});
    Tick();
  }
  Up({640, 400});
  Tick();
  const float atRelease = moved().x;
  EXPECT_LT(scroll->velocity().x, -500);
  const int frames = Settle();
  EXPECT_LE(frames, 600) << "the glide ends";
  EXPECT_LT(moved().x, atRelease - 200) << "it glided on";
  EXPECT_GE(moved().x, -920.01f) << "within the content's range";

  // Without inertia it stops at the release.
  scroll->SetInertia(false);
  // The content now rests wherever the glide left it, so the distance is taken from here and not
  // from start.
  const Vector2 before = content->transform().anchoredPosition();
  Drag({800, 400}, {640, 400}, 4);
  Tick(5);
  // Steps of 40 start the drag at x = 760, which leaves 120 of the 160 pixels.
  EXPECT_FLOAT_EQ(content->transform().anchoredPosition().x - before.x, -120);
}

TEST_F(ScrollRectTest, PulledPastAnEdgeItLagsAndSpringsBack) {
  scroll->SetInertia(false);
  Down({100, 400});
  Tick();
  Move({120, 400});  // begins the drag
  Tick();
  Move({420, 400});  // 300 px past the left edge
  Tick();
  EXPECT_GT(moved().x, 0);
  // The pointer is 300 past where the drag began, so the band must give less than half of that.
  EXPECT_LT(moved().x, 150) << "the rubber band gives less than the pointer moved";
  Up({420, 400});
  Tick();
  Tick(30);
  EXPECT_NEAR(moved().x, 0, 0.5f) << "back within half a second at elasticity 0.1";
  EXPECT_LE(Settle(), 600);
  EXPECT_NEAR(moved().x, 0, 0.01f);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdge) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll->SetInertia(false);
  Drag({100, 400}, {600, 400}, 5);
  EXPECT_FLOAT_EQ(moved().x, 0);
  // Steps of 120 start the drag at x = 480, and the pointer goes on to 0. The full -480 also shows
  // that the earlier pull against the edge left no hidden offset to work off first.
  Drag({600, 400}, {0, 400}, 5);
  EXPECT_FLOAT_EQ(moved().x, -480);
}

TEST_F(ScrollRectTest, ScaledContentPansOverItsScaledSize) {
  // Content as big as the view can only pan once zoomed.
  content->transform().SetSizeDelta({1080, 800});
  content->transform().SetAnchoredPosition({0, 0});
  // The content was moved by hand, so the reference point of moved has to be reset with it.
  start = {0, 0};
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll->SetInertia(false);
  Drag({900, 400}, {100, 400}, 4);
  EXPECT_FLOAT_EQ(moved().x, 0);
  // Doubled about its centre the content is 2160 wide, 1080 more than the view, which gives 540 on
  // either side. The next drag starts at x = 750 and asks for 750, so it is the clamp that stops
  // it.
  content->transform().SetLocalScale({2, 2, 1});
  Drag({1000, 400}, {0, 400}, 4);
  EXPECT_FLOAT_EQ(moved().x, -540) << "half the view's width on each side";
}

TEST_F(ScrollRectTest, DisabledAxisDoesNotMove) {
  scroll->SetVertical(false);
  scroll->SetInertia(false);
  Drag({500, 400}, {300, 200}, 4);
  EXPECT_FLOAT_EQ(moved().y, 0);
  EXPECT_LT(moved().x, 0);
}

TEST_F(ScrollRectTest, WheelScrollsTheContent) {
  scroll->SetScrollSensitivity(30);
  // The pointer has to be over the view first for the wheel to reach it.
  Move({500, 400});
  Wheel(-2);  // towards the player: further down the content
  Tick();
  // Two notches at a sensitivity of 30 move the content up by 60.
  EXPECT_FLOAT_EQ(moved().y, 60);
}

TEST_F(ScrollRectTest, DragHandlersWorkWhenCalledDirectly) {
  scroll->SetInertia(false);
  PointerEventData e;
  e.position = {500, 400};
  scroll->OnInitializePotentialDrag(e);
  // The drag begins at the press position itself, so the whole movement counts, and the result can
  // be read without a Tick.
  scroll->OnBeginDrag(e);
  e.position = {400, 450};
  scroll->OnDrag(e);
  scroll->OnEndDrag(e);
  EXPECT_FLOAT_EQ(moved().x, -100);
  EXPECT_FLOAT_EQ(moved().y, 50);
  e.position = {400, 300};
  scroll->OnDrag(e);
  EXPECT_FLOAT_EQ(moved().x, -100) << "ended: no longer follows";
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromEdgeToEdge) {
  EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4);
  // Vertically 1 is the top and 0 the bottom, so a view that starts at the top left reads (0, 1).
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4);
  scroll->SetNormalizedPosition({1, 0});
  EXPECT_FLOAT_EQ(moved().x, -920);
  EXPECT_FLOAT_EQ(moved().y, 1200);
}

}  // namespace
}  // namespace engine::testing
