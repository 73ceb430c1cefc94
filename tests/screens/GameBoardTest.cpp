// The in-game screen of the running scene: its clock and mine counter, the face, the tool
// toggles, and its buttons in each state of the round.
#include <gtest/gtest.h>

#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "engine/ui/Toggle.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "tests/screens/MainSceneFixture.h"

namespace bombclear::test {
namespace {

// A returning player who has just chosen the first level on the list.
class GameBoardTest : public MainSceneFixture {
 protected:
  void Prepare() override { Defines::SetFirstGame(false); }
  // Plays the tap that opens a round, so each case begins on the in-game screen. A fatal assertion
  // in the base SetUp returns from that function alone, which is why the list is checked again
  // here before it is used.
  void SetUp() override {
    MainSceneFixture::SetUp();
    ASSERT_TRUE(DifficultyBoard::Ins);
    Click(DifficultyBoard::Ins->gameObject().Find("Levels/Easy"));
    ASSERT_TRUE(GameBoard::Ins);
    Tick();
  }
  GameBoard& screen() { return *GameBoard::Ins; }
  BombClearManager& board() { return *BombClearManager::Instance; }
  engine::GameObject* Find(const char* path) { return screen().gameObject().Find(path); }
  engine::Toggle& Tool(const char* name) {
    return *Find((std::string("Tools/") + name).c_str())->GetComponent<engine::Toggle>();
  }
  // The mark is the toggle's first child. It is checked apart from isOn, because the picture and
  // the toggle's state have to agree.
  bool MarkShown(const char* name) { return Tool(name).gameObject().child(0)->activeSelf(); }
  std::string Face() { return screen().btnReStartImg->spriteName(); }
};

TEST_F(GameBoardTest, ANewRoundShowsTheMinesAsThreeDigitsANormalFaceAndDigging) {
  EXPECT_EQ(Shown(*screen().bombCount), "009");
  EXPECT_EQ(Face(), "i_emoji_normal");
  EXPECT_EQ(Shown(*screen().minute) + ":" + Shown(*screen().second), "00:00");
  EXPECT_TRUE(Tool("chanzi").isOn());
  EXPECT_FALSE(Tool("flag").isOn());
  EXPECT_EQ(board().currentOpState, OperationState::ClearBomb);
}

// The seconds are written straight into the board, so no time has to be played. 599 splits into 9
// minutes and 59 seconds, and 3599 is the last value before a full hour.
TEST_F(GameBoardTest, TheClockShowsMinutesAndSecondsOfPlay) {
  struct Case {
    float seconds;
    const char* shown;
  };
  for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{61, "01:01"},
                        Case{599, "09:59"}, Case{3540, "59:00"}, Case{3599, "59:59"}}) {
    board().curCountDown = c.seconds;
    Tick();
    EXPECT_EQ(Shown(*screen().minute) + ":" + Shown(*screen().second), c.shown) << c.seconds;
  }
}

// A switch has to reach three places: the board's operation state, the screen's isClearBomb and
// the two marks.
TEST_F(GameBoardTest, TheFlagToggleSwitchesToFlaggingAndTheDigToggleBack) {
  Click(&Tool("flag").gameObject());
  EXPECT_EQ(board().currentOpState, OperationState::MackFlag);
  EXPECT_FALSE(screen().isClearBomb);
  EXPECT_TRUE(MarkShown("flag"));
  EXPECT_FALSE(MarkShown("chanzi"));
  Click(&Tool("chanzi").gameObject());
  EXPECT_EQ(board().currentOpState, OperationState::ClearBomb);
  EXPECT_TRUE(MarkShown("chanzi"));
  EXPECT_FALSE(MarkShown("flag"));
}

// Starts from flagging, since on a new round digging is already selected and the call would have
// nothing to undo.
TEST_F(GameBoardTest, ResetFlagImgReturnsToDigging) {
  Click(&Tool("flag").gameObject());
  screen().ResetFlagImg();
  EXPECT_TRUE(Tool("chanzi").isOn());
  EXPECT_FALSE(Tool("flag").isOn());
  EXPECT_TRUE(MarkShown("chanzi"));
  EXPECT_EQ(board().currentOpState, OperationState::ClearBomb);
}

// The clock's 42 serves as a witness: if the face button had restarted the round, it would be 0.
// OutRefreshGame does restart a finished round, so the refusal belongs to the button and not to
// the restart itself.
TEST_F(GameBoardTest, InAFinishedRoundTheToolsAndTheFaceChangeNothing) {
  board().curRunState = GameRunState::Over;
  board().curCountDown = 42;
  Click(&Tool("flag").gameObject());
  EXPECT_EQ(board().currentOpState, OperationState::ClearBomb);
  EXPECT_TRUE(MarkShown("chanzi"));
  Click(Find("Header/Row/Face"));
  EXPECT_EQ(board().curRunState, GameRunState::Over);
  EXPECT_FLOAT_EQ(board().curCountDown, 42);
  screen().OutRefreshGame();  // the round-end dialog's replay
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_FLOAT_EQ(board().curCountDown, 0);
}

// The counterpart of the finished round: from Runing the same button resets the state to Start and
// the clock from 12 to 0.
TEST_F(GameBoardTest, TheFaceButtonStartsTheRoundAnew) {
  board().curRunState = GameRunState::Runing;
  board().curCountDown = 12;
  Click(Find("Header/Row/Face"));
  EXPECT_EQ(board().curRunState, GameRunState::Start);
  EXPECT_FLOAT_EQ(board().curCountDown, 0);
  EXPECT_EQ(Shown(*screen().bombCount), "009");
}

// Only Runing turns into Pause; Start and Over stay as they are.
TEST_F(GameBoardTest, PauseAndSettingsButtonsPauseARunningRoundOnly) {
  struct Case {
    const char* button;
    GameRunState before, after;
  };
  for (const Case& c : {Case{"Header/Row/Pause", GameRunState::Start, GameRunState::Start},
                        Case{"Header/Row/Pause", GameRunState::Runing, GameRunState::Pause},
                        Case{"Header/Row/Pause", GameRunState::Over, GameRunState::Over},
                        Case{"Header/Row/Settings", GameRunState::Runing, GameRunState::Pause},
                        Case{"Header/Row/Settings", GameRunState::Start, GameRunState::Start}}) {
    // Set anew for each row, because the previous click may have paused the round. Click calls the
    // handlers directly, so a dialog opened by an earlier row can't cover the button.
    board().curRunState = c.before;
    Click(Find(c.button));
    EXPECT_EQ(board().curRunState, c.after) << c.button << " from " << static_cast<int>(c.before);
  }
}

TEST_F(GameBoardTest, ANegativeMineCounterShowsAsTheDisplayRule) {
  screen().SetBombCount(0);
  // The preceding 0 matters: the last cell keeps whatever it showed, so after 230 it would be
  // judged by that value's last digit instead.
  screen().SetBombCount(-1);  // one flag too many: two zeros, the last cell keeps its 0
  EXPECT_EQ(Shown(*screen().bombCount), "000");
  screen().SetBombCount(230);
  EXPECT_EQ(Shown(*screen().bombCount), "230");
}

}  // namespace
}  // namespace bombclear::test
