// The board played as a player plays it: through scripted taps, presses, drags, pinches and the
// wheel on the real game, headless.
#include <gtest/gtest.h>

#include "board/Defines.h"
#include "engine/device/Vibration.h"
#include "tests/e2e/GameFixture.h"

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
    const engine::Vector2 from = CellPoint(row, 3);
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
  // Spreading by half the grid's width on screen (500 px here) raises the scale by one.
  Play(pinch(20, 520));
  Play(pinch(20, 520));
  EXPECT_FLOAT_EQ(board().parent->localScale().x, 2.5f);  // never past 2.5
  Play(pinch(520, 20));
  Play(pinch(520, 20));
  EXPECT_FLOAT_EQ(board().parent->localScale().x, 1.0f);  // never below 1
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened);
}

TEST_F(PlayTest, WheelZoomsTheContent) {
  Play("wheel " + At(5, 4) + " 1\nwait 0.1\nwheel " + At(5, 4) + " 1\nwait 0.1");
  EXPECT_NEAR(board().contentTransform->localScale().x, 1.02f, 1e-4);
  Play("wheel " + At(5, 4) + " -1\nwait 0.1\nwheel " + At(5, 4) + " -1\nwait 0.1\nwheel " + At(5, 4) + " -1");
  EXPECT_FLOAT_EQ(board().contentTransform->localScale().x, 1.0f);
}

}  // namespace
}  // namespace bombclear::e2e
