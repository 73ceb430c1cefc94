// The board played at a desktop: the mouse's right and middle buttons, the two-button chord.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "board/Defines.h"
#include "client/native/QRCodeDialog.h"
#include "foundation/storage/BuildSettings.h"
#include "screens/GameBoard.h"
#include "screens/PauseBoard.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

namespace bombclear::e2e {
namespace {

// Difficulty 0 is 10 rows × 8 columns: a wall of mines across row 6 and one at (0, 0).
class DesktopPlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlaceMines({{0, 0}, {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7}});
  }
  std::string Click(int x, int y, const char* button) {
    return std::string("click ") + At(x, y) + " " + button + "\n";
  }
};

TEST_F(DesktopPlayTest, RightClicksFlagAndMiddleClicksChordARoundToItsWin) {
  Play(Click(0, 0, "right") + "wait 0.1");
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(board().TotalBomb, 8);
  EXPECT_EQ(board().curRunState, GameRunState::Runing);  // a right click starts the clock as a tap does
  Play(Click(0, 0, "right") + "wait 0.1");               // and takes the flag off again
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::Bomb);
  EXPECT_EQ(Cell(0, 0).shownSprite(), "f_block");
  EXPECT_EQ(board().TotalBomb, 9);
  Play(Click(0, 0, "right") + "wait 0.1");

  Play("tap " + At(1, 1) + "\nwait 0.1");
  ASSERT_EQ(Cell(1, 1).elementTag, ElementTag::Number);
  Play(Click(1, 1, "right") + "wait 0.1");  // a number takes no flag
  EXPECT_EQ(Cell(1, 1).elementTag, ElementTag::Number);
  EXPECT_EQ(board().TotalBomb, 8);

  // The middle button on the number whose mine is flagged opens its neighbours, spreading.
  Play("buttondown " + At(1, 1) + " middle\nwait 0.1");
  EXPECT_FLOAT_EQ(Cell(2, 2).m_image->transform().localScale().x, 0.8f);  // the press preview
  Play("buttonup " + At(1, 1) + " middle\nwait 0.1");
  EXPECT_FLOAT_EQ(Cell(2, 2).m_image->transform().localScale().x, 1.0f);
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {2, 2}, {5, 7}}) {
    EXPECT_EQ(Cell(x, y).elementState, ElementState::Opened) << x << "," << y;
  }
  EXPECT_EQ(Cell(7, 3).elementState, ElementState::NotOpened);  // below the wall

  // A right press let go over another cell flags neither.
  Play("buttondown " + At(6, 0) + " right\nbuttonup " + At(7, 0) + " right\nwait 0.1");
  EXPECT_EQ(Cell(6, 0).elementTag, ElementTag::Bomb);
  EXPECT_EQ(Cell(7, 0).elementTag, ElementTag::NotBomb);

  // Flagging every mine wins the round at once.
  std::string flags;
  for (int y = 0; y < 8; ++y) flags += Click(6, y, "right");
  Play(flags + "wait 0.1");
  EXPECT_EQ(board().curRunState, GameRunState::Over);
  EXPECT_EQ(GameBoard::Ins->btnReStartImg->spriteName(), "i_emoji_win");
  EXPECT_EQ(board().TotalBomb, 0);

  // In a finished round the buttons do nothing.
  Play(Click(6, 0, "right") + Click(9, 3, "right") + Click(5, 3, "middle") + "wait 0.1");
  EXPECT_EQ(Cell(6, 0).elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(Cell(9, 3).elementState, ElementState::NotOpened);
  EXPECT_EQ(board().TotalBomb, 0);
}

// Two separate fields: above a wall across row 5 the mine (0, 0), below it the mine (9, 7).
TEST_F(DesktopPlayTest, BothButtonsTogetherChordOnceWhicheverGoesDownFirst) {
  PlaceMines({{0, 0}, {9, 7}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}});
  struct Case {
    const char* name;
    int mineX, mineY, x, y;  // the flagged mine and the number beside it that chords
    const char* first;
    const char* second;
    int opens;  // a cell the chord's spreading opens
  };
  // A chord on a covered mine neither digs it nor flags it, however long it is held, whichever
  // button goes down first and whichever comes up first.
  for (const char* first : {"left", "right"}) {
    SCOPED_TRACE(first);
    const char* second = *first == 'l' ? "right" : "left";
    const std::string at = At(5, 3);
    Play("buttondown " + at + " " + first + " ; buttondown " + at + " " + second + "\nwait 0.7\nbuttonup " +
         at + " " + second + "\nbuttonup " + at + " " + first + "\nwait 0.1");
    EXPECT_EQ(Cell(5, 3).elementState, ElementState::NotOpened);
    EXPECT_EQ(Cell(5, 3).elementTag, ElementTag::Bomb);
    Play("buttondown " + at + " " + first + "\nbuttondown " + at + " " + second + "\nbuttonup " + at + " " +
         first + "\nbuttonup " + at + " " + second + "\nwait 0.1");
    EXPECT_EQ(Cell(5, 3).elementState, ElementState::NotOpened);
    EXPECT_EQ(Cell(5, 3).elementTag, ElementTag::Bomb);
  }
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
  const int mines = board().TotalBomb;
  const Case cases[] = {
      {"left first, left up first", 0, 0, 1, 1, "left", "right", 3},
      {"right first, right up first", 9, 7, 8, 6, "right", "left", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(Click(c.mineX, c.mineY, "right") + "tap " + At(c.x, c.y) + "\nwait 0.1");
    ASSERT_EQ(Cell(c.x, c.y).elementTag, ElementTag::Number);
    ASSERT_EQ(Cell(c.opens, c.opens).elementState, ElementState::NotOpened);
    const std::string at = At(c.x, c.y);
    Play("buttondown " + at + " " + c.first + "\nbuttondown " + at + " " + c.second + "\nbuttonup " + at +
         " " + c.first + "\nbuttonup " + at + " " + c.second + "\nwait 0.1");
    EXPECT_EQ(Cell(c.opens, c.opens).elementState, ElementState::Opened);
    EXPECT_EQ(Cell(c.x, c.y).elementTag, ElementTag::Number);
    EXPECT_EQ(Cell(c.mineX, c.mineY).elementTag, ElementTag::FlagBombReal);  // the right half flagged nothing
  }
  EXPECT_EQ(board().TotalBomb, mines - 2);
  EXPECT_EQ(board().curRunState, GameRunState::Over);  // every safe cell is open: a win
}

// The buttons as the window reports them (not as a script feeds them): the right one flags, the
// middle one chords, the left one digs.
TEST_F(DesktopPlayTest, TheWindowsMouseButtonsReachTheBoard) {
  const auto click = [this](int x, int y, Uint8 button) {
    const engine::Vector2 at = CellPoint(x, y);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.type = type;
      e.button.button = button;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      Play("wait 0.05");
    }
  };
  click(1, 1, SDL_BUTTON_LEFT);
  ASSERT_EQ(Cell(1, 1).elementTag, ElementTag::Number);
  click(0, 0, SDL_BUTTON_RIGHT);
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::NotOpened);
  click(1, 1, SDL_BUTTON_MIDDLE);
  EXPECT_EQ(Cell(2, 2).elementState, ElementState::Opened);
  EXPECT_EQ(Cell(0, 0).elementTag, ElementTag::FlagBombReal);
}

// The two buttons together over a widget are a chord, which widgets do not take: the left press
// that became half of it does not click the button, whichever button goes up first.
TEST_F(DesktopPlayTest, BothButtonsOverAWidgetDoNotPressIt) {
  const std::string pause = AtObject(*Find(GameBoard::Ins.get(), "Header/Row/Pause"));
  for (const char* last : {"left", "right"}) {
    SCOPED_TRACE(last);
    const char* first = *last == 'l' ? "right" : "left";
    Play("buttondown " + pause + " left\nbuttondown " + pause + " right\nbuttonup " + pause + " " + first +
         "\nbuttonup " + pause + " " + last + "\nwait 0.2");
    EXPECT_FALSE(PauseBoard::Ins);
    EXPECT_NE(board().curRunState, GameRunState::Pause);
  }
  Play("click " + pause + " left\nwait 0.2");  // the same button clicked alone pauses
  EXPECT_TRUE(PauseBoard::Ins);
}

TEST_F(DesktopPlayTest, AButtonOverADialogDoesNothingToTheBoardBelow) {
  PelPlugin::QRCodeDialog::Show("https://example.org/a");
  Play("wait 0.5\n" + Click(3, 3, "right") + Click(2, 4, "middle") + "wait 0.1");
  EXPECT_EQ(Cell(3, 3).elementState, ElementState::NotOpened);
  EXPECT_EQ(board().TotalBomb, 9);
}

// The mouse reports whole pixels, and the line two cells share is one of them wherever the cells
// meet on a pixel's edge (the middle of the window, for a board of eight columns): a right click
// at every pixel across a row and down a column flags exactly the cell under the pointer.
TEST_F(DesktopPlayTest, EveryPixelOfTheBoardIsACellForTheMouse) {
  struct Line {
    const char* what;
    int fixed;    // the row (across) or the column (down) scanned
    bool across;  // across the columns, or down the rows
    int cells;
  };
  for (const Line& line : {Line{"across row 8", 8, true, 8}, Line{"down column 3", 3, false, 10}}) {
    SCOPED_TRACE(line.what);
    auto cell = [&](int i) -> Element& { return line.across ? Cell(line.fixed, i) : Cell(i, line.fixed); };
    auto centre = [&](int i) {
      const engine::Vector2 p = line.across ? CellPoint(line.fixed, i) : CellPoint(i, line.fixed);
      return line.across ? p.x : p.y;
    };
    const engine::Vector2 through = line.across ? CellPoint(line.fixed, 0) : CellPoint(0, line.fixed);
    const float pitch = centre(1) - centre(0);
    const int first = static_cast<int>(std::ceil(centre(0) - pitch / 2 + 1));
    const int last = static_cast<int>(std::floor(centre(line.cells - 1) + pitch / 2 - 1));
    for (int at = first; at <= last; ++at) {
      const std::string point = line.across
                                    ? std::to_string(at) + " " + std::to_string(std::lround(through.y))
                                    : std::to_string(std::lround(through.x)) + " " + std::to_string(at);
      Play("click " + point + " right\nwait 0.05");
      std::vector<int> flagged;
      for (int i = 0; i < line.cells; ++i) {
        if (cell(i).elementState == ElementState::Flaged) flagged.push_back(i);
      }
      ASSERT_EQ(flagged.size(), 1u) << "a click at " << point;
      EXPECT_LE(std::abs(centre(flagged[0]) - static_cast<float>(at)), pitch / 2 + 0.5f)
          << "a click at " << point;
      Play("click " + point + " right\nwait 0.05");  // takes it off again
      ASSERT_EQ(cell(flagged[0]).elementState, ElementState::NotOpened) << "a click at " << point;
    }
  }
}

// Ctrl + wheel zooms by the build setting's step (0.05) a notch, within the wheel's limits (1, and
// six of the eight columns across: 8 / 6); the plain wheel keeps its 0.01 and goes on from there.
TEST_F(DesktopPlayTest, CtrlWheelZoomsInDesktopSteps) {
  const std::string at = At(5, 4);
  auto scale = [&] { return board().contentTransform->localScale().x; };
  Play("keydown ctrl ; wheel " + at + " 1 ; keyup ctrl\nwait 0.1");
  EXPECT_NEAR(scale(), 1.05f, 1e-4);
  Play("wheel " + at + " 1\nwait 0.1");
  EXPECT_NEAR(scale(), 1.06f, 1e-4);
  Play("keydown ctrl\nwheel " + at + " 2\nwait 0.1\nkeyup ctrl\nwait 0.1");
  EXPECT_NEAR(scale(), 1.16f, 1e-4);
  Play("keydown ctrl ; wheel " + at + " 20 ; keyup ctrl\nwait 0.1");
  EXPECT_NEAR(scale(), 8.0f / 6, 1e-4);
  Play("keydown ctrl ; wheel " + at + " -40 ; keyup ctrl\nwait 0.1");
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_EQ(Cell(5, 4).elementState, ElementState::NotOpened);
}

// The desktop step is the build setting's, read when the player zooms: Ctrl + wheel and the + and −
// keys both take it.
TEST_F(DesktopPlayTest, CtrlWheelAndThePlusKeyTakeTheBuildSettingsStep) {
  // The build's own settings with another step.
  std::string settings = support::ReadFile(PelPlugin::BuildSettings::File());
  const size_t at_step = settings.find(R"("ZoomStep": 0.05)");
  ASSERT_NE(at_step, std::string::npos);
  settings.replace(at_step, 16, R"("ZoomStep": 0.1)");
  const support::TempDir dir("bombclear-desktop-zoom");
  const auto file = dir.Path() / "settings.json";
  std::ofstream(file) << settings;
  PelPlugin::BuildSettings::UseFile(file);
  struct Restore {
    ~Restore() { PelPlugin::BuildSettings::UseFile({}); }
  } restore;
  const std::string at = At(5, 4);
  auto scale = [&] { return board().contentTransform->localScale().x; };
  struct Case {
    const char* steps;
    float scale;
  };
  const Case cases[] = {
      {"keydown ctrl ; wheel %s 1 ; keyup ctrl", 1.1f},
      {"key plus", 1.2f},  // the first key shows the cursor and zooms at once
      {"key minus", 1.1f},
      {"keydown ctrl ; wheel %s 3 ; keyup ctrl", 4.0f / 3},  // up to the limit, 8 / 6
      {"keydown ctrl ; wheel %s -1 ; keyup ctrl", 4.0f / 3 - 0.1f},
  };
  for (const Case& c : cases) {
    std::string steps = c.steps;
    if (const size_t p = steps.find("%s"); p != std::string::npos) steps.replace(p, 2, at);
    Play(steps + "\nwait 0.1");
    EXPECT_NEAR(scale(), c.scale, 1e-4) << steps;
  }
}

}  // namespace
}  // namespace bombclear::e2e
