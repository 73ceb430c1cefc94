// The board played as a player plays it: through scripted taps, presses, drags, pinches and the
// wheel on the real game, headless.
#include <gtest/gtest.h>

#include "board/Defines.h"
#include "engine/device/Screen.h"
#include "engine/device/Vibration.h"
#include "engine/ui/Canvas.h"
#include "tests/e2e/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace bombclear::e2e {
namespace {

// Difficulty 0 is 10 rows × 8 columns. This field keeps openings apart: a wall of mines across
// row 6 and one at (0, 0).
class PlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlaceMines({{0, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}});
  }
};

// The rectangle an object covers as drawn, in window pixels from the top-left.
struct Box {
  float left, top, right, bottom;
  bool Contains(const Box& inner, float slack = 0.5f) const {
    return inner.left >= left - slack && inner.right <= right + slack && inner.top >= top - slack &&
           inner.bottom <= bottom + slack;
  }
};
Box BoxOf(const engine::GameObject& object) {
  const engine::Canvas* canvas = nullptr;
  for (const engine::GameObject* o = &object; canvas == nullptr && o != nullptr; o = o->parent()) {
    canvas = o->GetComponent<engine::Canvas>();
  }
  engine::Vector2 corners[4];
  object.transform().GetWorldCorners(corners);
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const engine::Vector2& corner : corners) {
    const engine::Vector2 p = canvas->rootCanvas()->WorldToScreen(corner);
    const float y = static_cast<float>(engine::Screen::height()) - p.y;
    box = {std::min(box.left, p.x), std::min(box.top, y), std::max(box.right, p.x), std::max(box.bottom, y)};
  }
  return box;
}
std::string Pinch(engine::Vector2 centre, float from, float to) {
  std::ostringstream script;
  script << "pinch " << centre.x << " " << centre.y << " " << from << " " << to << " 0.3\nwait 0.1\n";
  return script.str();
}

TEST_F(PlayTest, TapDigsAndStartsTheClock) {
  ASSERT_EQ(board().curRunState, GameRunState::Start);
  Play("tap " + At(8, 4) + "\nwait 0.1");
  EXPECT_EQ(Cell(8, 4).elementState, ElementState::Opened);
  EXPECT_EQ(Cell(9, 0).elementState, ElementState::Opened);  // the area below the wall spread open
  EXPECT_EQ(Cell(7, 3).elementTag, ElementTag::Number);
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::NotOpened);  // above the wall: untouched
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
}

TEST_F(PlayTest, FlagModeTapFlagsAndLongPressFlagsInDigMode) {
  board().FlagBlock(false);
  Play("tap " + At(0, 0) + "\nwait 0.1");
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::FlagBombReal);
  board().FlagBlock(true);
  engine::Vibration::ResetCount();
  Play("press " + At(3, 3) + "\nwait 0.6\nrelease\nwait 0.1");
  EXPECT_EQ(Cell(3, 3).elementTag, ElementTag::FlagBombFalse);
  EXPECT_EQ(engine::Vibration::requestCount(), 1);
  Play("press " + At(3, 4) + "\nwait 0.3\nrelease\nwait 0.1");  // too short: a dig
  EXPECT_EQ(Cell(3, 4).elementState, ElementState::Opened);
}

TEST_F(PlayTest, NumberChordOpensItsNeighbours) {
  Play("tap " + At(1, 1) + "\nwait 0.1");
  ASSERT_EQ(Cell(1, 1).elementTag, ElementTag::Number);
  board().FlagBlock(false);
  Play("tap " + At(0, 0) + "\nwait 0.1");
  board().FlagBlock(true);
  Play("tap " + At(1, 1) + "\nwait 0.1");
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {2, 1}, {2, 2}, {5, 5}}) {
    EXPECT_EQ(Cell(x, y).elementState, ElementState::Opened) << x << "," << y;
  }
}

TEST_F(PlayTest, DragOfAHundredPixelsPansInsteadOfDigging) {
  struct Case {
    float distance;
    bool digs;
  };
  // Screen pixels, whatever the canvas scale. The pan comes first: the dig opens the area.
  for (const Case& c : {Case{100, false}, Case{99, true}}) {
    SCOPED_TRACE(c.distance);
    const int row = 4;
    // Whole pixels, so that the finger ends exactly that far from where it pressed.
    const engine::Vector2 centre = CellPoint(row, 3);
    const engine::Vector2 from{std::round(centre.x), std::round(centre.y)};
    std::ostringstream script;
    script << "drag " << from.x << " " << from.y << " " << from.x + c.distance << " " << from.y
           << " 0.2\nwait 0.6";
    Play(script.str());
    EXPECT_EQ(Cell(row, 3).elementState == ElementState::Opened, c.digs);
  }
}

TEST_F(PlayTest, SecondFingerCancelsTheCells) {
  const engine::Vector2 far = CellPoint(8, 7);
  std::ostringstream script;
  script << "press " << At(2, 2) << "\npress " << far.x << " " << far.y
         << " 1\nwait 0.7\nrelease 1\nrelease\nwait 0.2";
  Play(script.str());
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::NotOpened);  // neither dug nor flagged
  EXPECT_FALSE(board().isShrink);
  Play("tap " + At(2, 2) + "\nwait 0.1");  // afterwards the cells answer again
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::Opened);
}

TEST_F(PlayTest, PinchZoomsTheGridWithinItsLimits) {
  const engine::Vector2 centre = CellPoint(5, 4);
  auto pinch = [&](float from, float to) {
    std::ostringstream script;
    script << "pinch " << centre.x << " " << centre.y << " " << from << " " << to << " 0.3\nwait 0.1";
    return script.str();
  };
  Play(pinch(60, 260));
  const float zoomed = board().parent->localScale().x;
  EXPECT_GT(zoomed, 1.2f);
  EXPECT_LE(zoomed, 2.5f);
  // Spreading by half the grid's width on screen (about 210 px here) raises the scale by one.
  Play(pinch(20, 520));
  Play(pinch(20, 520));
  EXPECT_FLOAT_EQ(board().parent->localScale().x, 2.5f);  // never past 2.5
  Play(pinch(520, 20));
  Play(pinch(520, 20));
  EXPECT_FLOAT_EQ(board().parent->localScale().x, 1.0f);  // never below 1
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened);
}

// At the largest pinch zoom the board is panned to each of its corners, and the corner cell, in
// full view, takes a tap (a flag, in flag mode).
TEST_F(PlayTest, AtTheLargestZoomEveryCornerCanBeBroughtIntoViewAndTapped) {
  const engine::GameObject& view = *board().scrollView;
  const Box shown = BoxOf(view);
  const engine::Vector2 middle{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
  Play(Pinch(middle, 20, 520) + Pinch(middle, 20, 520));
  ASSERT_FLOAT_EQ(board().parent->localScale().x, 2.5f);
  board().FlagBlock(false);
  struct Corner {
    int x, y;
    float towardsX, towardsY;  // which way the finger pulls the board
  };
  for (const Corner& c :
       {Corner{0, 0, 1, 1}, Corner{0, 7, -1, 1}, Corner{9, 0, 1, -1}, Corner{9, 7, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << "corner " << c.x << "," << c.y);
    std::ostringstream drag;
    drag << "drag " << middle.x << " " << middle.y << " " << middle.x + 400 * c.towardsX << " "
         << middle.y + 400 * c.towardsY << " 0.3\nwait 1";
    Play(drag.str());
    ASSERT_TRUE(shown.Contains(BoxOf(Cell(c.x, c.y).gameObject())));
    Play("tap " + At(c.x, c.y) + "\nwait 0.1");
    EXPECT_EQ(Cell(c.x, c.y).elementState, ElementState::Flaged);
  }
}

// The round-end zoom grows the board to 1.2 times; at its height the board and its frame are still
// inside the view.
TEST_F(PlayTest, TheRoundEndZoomStaysInsideTheView) {
  PlaceMines({{9, 7}});
  Play("tap " + At(0, 0) + "\nwait 0.5");
  ASSERT_EQ(board().curRunState, GameRunState::Over);
  ASSERT_NEAR(board().parent->localScale().x, 1.2f, 0.03f);
  const Box shown = BoxOf(*board().scrollView);
  EXPECT_TRUE(shown.Contains(BoxOf(board().parent->gameObject())));
  const engine::GameObject* frame = board().contentTransform->gameObject().Find("BoardBg");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(shown.Contains(BoxOf(*frame)));
}

TEST_F(PlayTest, WheelZoomsTheContent) {
  Play("wheel " + At(5, 4) + " 1\nwait 0.1\nwheel " + At(5, 4) + " 1\nwait 0.1");
  EXPECT_NEAR(board().contentTransform->localScale().x, 1.02f, 1e-4);
  Play("wheel " + At(5, 4) + " -1\nwait 0.1\nwheel " + At(5, 4) + " -1\nwait 0.1\nwheel " + At(5, 4) + " -1");
  EXPECT_FLOAT_EQ(board().contentTransform->localScale().x, 1.0f);
}

}  // namespace
}  // namespace bombclear::e2e
