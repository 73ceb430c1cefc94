// The difficulty list of the running scene: locked and open entries, the unlock tips, the
// progress step rule, choosing a level, and the custom-board sliders.
#include <gtest/gtest.h>

#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "screens/ModMenu.h"
#include "screens/SliderController.h"
#include "screens/TipPanel.h"
#include "tests/screens/MainSceneFixture.h"

namespace bombclear::test {
namespace {

// Indexed by level, 0 to 3, as the list's entries are stored in "_difficulty"; the paths start at
// the DifficultyBoard object.
constexpr const char* kEntries[] = {"Levels/Easy", "Levels/Normal", "Levels/Hard", "Levels/Expert"};

// A returning player with the given progress (CompleteDiff) and CurDifficulty.
class DifficultyBoardTest : public MainSceneFixture {
 protected:
  // Called by the base SetUp before the scene loads, so the screens already find these values when
  // they start.
  void Prepare() override {
    Defines::SetFirstGame(false);
    Defines::SetCompleteDiff(progress);
    Defines::SetCurDifficulty(current);
  }
  // With the list closed this records a failure and returns null. Open and Locked use the result
  // unchecked, so they need the list on screen.
  engine::GameObject* Entry(int level) {
    EXPECT_TRUE(DifficultyBoard::Ins);
    return DifficultyBoard::Ins ? DifficultyBoard::Ins->gameObject().Find(kEntries[level]) : nullptr;
  }
  bool Open(int level) { return Entry(level)->Find("Open")->activeSelf(); }
  bool Locked(int level) { return Entry(level)->Find("Locked")->activeSelf(); }
  std::string TipShown() { return TipPanel::Ins ? TipPanel::Ins->tipText->text() : std::string("(none)"); }

  // Derived fixtures change these in their constructors, which run before SetUp and therefore
  // before Prepare reads them.
  int progress = 1;
  int current = 2;
};

// With progress 1, levels 0 and 1 are open. The tap goes to the last entry, Expert, yet the tip
// names Hard, the next level this player can earn.
TEST_F(DifficultyBoardTest, ProgressOneOpensTheFirstTwoEntriesAndATapOnALockedOneExplainsHard) {
  ASSERT_TRUE(DifficultyBoard::Ins);
  for (int level : {0, 1}) EXPECT_TRUE(Open(level) && !Locked(level)) << level;
  for (int level : {2, 3}) EXPECT_TRUE(!Open(level) && Locked(level)) << level;
  Click(Entry(3));
  EXPECT_EQ(TipShown(), "Win a Normal game to unlock Hard");  // the progress decides, not the entry
  EXPECT_FALSE(GameBoard::Ins);
}

TEST_F(DifficultyBoardTest, TapOnAnOpenEntryStoresItsLevelAndStartsARound) {
  Click(Entry(1));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 1);
  ASSERT_TRUE(GameBoard::Ins);
  EXPECT_FALSE(DifficultyBoard::Ins);  // the list is closed
  ASSERT_NE(BombClearManager::Instance, nullptr);
  EXPECT_EQ(BombClearManager::Instance->curRunState, GameRunState::Start);
  // Comparing the product, 266 cells, leaves open which side is 14 and which is 19.
  EXPECT_EQ(
      BombClearManager::Instance->elementsArray.rows() * BombClearManager::Instance->elementsArray.columns(),
      14 * 19);
  EXPECT_EQ(ModMenu::Ins->Pages().size(), 1u);
}

class ProgressTwo : public DifficultyBoardTest {
 protected:
  // Assigned in the body because an inherited member can't be set in the initialiser list; the
  // base's default of 1 is already in place and gets replaced.
  ProgressTwo() { progress = 2; }
};

TEST_F(ProgressTwo, ATapOnTheExpertEntryExplainsExpert) {
  EXPECT_TRUE(Open(2));
  Click(Entry(3));
  EXPECT_EQ(TipShown(), "Win a Hard game to unlock Expert");
}

class ProgressZero : public DifficultyBoardTest {
 protected:
  ProgressZero() { progress = 0; }
};

// With progress 0 even Normal is locked, and tapping it gives neither a tip nor a round.
TEST_F(ProgressZero, ALockedEntryShowsNoTipForOtherProgress) {
  EXPECT_TRUE(Open(0));
  EXPECT_TRUE(Locked(1));
  Click(Entry(1));
  EXPECT_FALSE(TipPanel::Ins);
  EXPECT_FALSE(GameBoard::Ins);
}

class ProgressThree : public DifficultyBoardTest {
 protected:
  ProgressThree() { progress = 3; }
};

// Here progress is 3 while CurDifficulty is still 2. The first tap stores 4 under "_curDifficult"
// and leaves the list open; the same tap again stores level 0 and starts the round.
TEST_F(ProgressThree, TheFirstTapOnlyRaisesCurDifficultyAndTheSecondStartsTheLevel) {
  Click(Entry(0));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_curDifficult", -1), 4);
  EXPECT_FALSE(GameBoard::Ins);
  EXPECT_TRUE(DifficultyBoard::Ins);
  Click(Entry(0));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 0);
  EXPECT_TRUE(GameBoard::Ins);
}

TEST_F(DifficultyBoardTest, ChoosingALevelFromTheListOverTheRoundKeepsTheSameInGameScreen) {
  Click(Entry(0));
  ASSERT_TRUE(GameBoard::Ins);
  // Kept as a raw pointer so that the check after the second choice can tell the same screen
  // object from a new one.
  GameBoard* screen = GameBoard::Ins.get();
  DifficultyBoard::Show();  // as the pause dialog's new game does
  // The in-game screen with the list over it; choosing a level must bring this back to one page.
  ASSERT_EQ(ModMenu::Ins->Pages().size(), 2u);
  Click(Entry(1));
  Tick();
  EXPECT_EQ(GameBoard::Ins.get(), screen);
  EXPECT_EQ(ModMenu::Ins->Pages().size(), 1u);
  EXPECT_TRUE(screen->gameObject().activeSelf());
  EXPECT_EQ(
      BombClearManager::Instance->elementsArray.columns() * BombClearManager::Instance->elementsArray.rows(),
      14 * 19);
}

class EveryLevelOpen : public DifficultyBoardTest {
 protected:
  EveryLevelOpen() {
    progress = 4;
    current = 4;
  }
};

// Each entry tells the board it starts: columns × rows and the number of mines.
TEST_F(EveryLevelOpen, EachEntryDescribesTheBoardItStarts) {
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    if (!DifficultyBoard::Ins) DifficultyBoard::Show();
    engine::GameObject* open = Entry(level)->Find("Open");
    // Both texts are read before the click, because starting a round closes the list they belong
    // to.
    const std::string size = open->Find("Size")->GetComponent<engine::Text>()->text();
    const std::string mines = open->Find("Mines")->GetComponent<engine::Text>()->text();
    Click(Entry(level));
    ASSERT_NE(BombClearManager::Instance, nullptr);
    const BombClearManager& board = *BombClearManager::Instance;
    // The label puts columns first, whereas the size slider's options, such as "6*8", put rows
    // first.
    EXPECT_EQ(size, std::to_string(board.column) + " × " + std::to_string(board.row));
    EXPECT_EQ(mines, std::to_string(board.NumberOfMine));
    // Reopens the list for the next level, since the click closed it.
    DifficultyBoard::Show();
  }
}

// A slider of the template with its options replaced by the four of the table below.
class SliderTest : public DifficultyBoardTest {
 protected:
  // DiffIntervals and sliderValues run in parallel, so both are replaced together. Four options
  // give the positions 25, 50, 75 and 100; an empty list skips the loop, so nothing is divided by
  // zero. The reference stays usable only while the list's objects exist.
  SliderController& Slider(const char* path, std::vector<std::string> options) {
    SliderController* slider =
        DifficultyBoard::Ins->gameObject().Find(path)->GetComponent<SliderController>();
    slider->DiffIntervals = std::move(options);
    slider->sliderValues.clear();
    for (size_t i = 1; i <= slider->DiffIntervals.size(); ++i)
      slider->sliderValues.push_back(100.0f / slider->DiffIntervals.size() * i);
    return *slider;
  }
  // Reads the handle of the UI slider itself, so the path names that child and not the object
  // carrying the SliderController.
  float Position(const char* path) {
    return DifficultyBoard::Ins->gameObject().Find(path)->GetComponent<engine::Slider>()->value();
  }
};

TEST_F(SliderTest, TheTemplateSlidersSitAtTheirOptionsPositions) {
  const auto* cells =
      DifficultyBoard::Ins->gameObject().Find("Custom/Cells")->GetComponent<SliderController>();
  ASSERT_FALSE(cells->DiffIntervals.empty());
  const size_t n = cells->DiffIntervals.size();
  ASSERT_EQ(cells->sliderValues.size(), n);
  EXPECT_FLOAT_EQ(cells->sliderValues.front(), 100.0f / n);
  EXPECT_FLOAT_EQ(cells->sliderValues.back(), 100.0f);
  // -1 means that no option has been chosen yet.
  EXPECT_EQ(cells->curIndex, -1);
}

// One slider is walked up and back down, so each row of the table depends on the ones before it.
// The index climbs from -1 to 3, a fifth plus stays at 100, and the last minus returns it to -1 at
// position 0 while the stored 6 rows and 8 columns remain.
TEST_F(SliderTest, SizeSliderStepsThroughItsOptionsAndStoresRowsAndColumns) {
  Defines::SetDifficulty(0);
  engine::GameObject* plus = DifficultyBoard::Ins->gameObject().Find("Custom/Cells/Plus");
  engine::GameObject* minus = DifficultyBoard::Ins->gameObject().Find("Custom/Cells/Minus");
  SliderController& slider = Slider("Custom/Cells", {"6*8", "8*10", "10*12", "12*14"});
  struct Step {
    engine::GameObject* button;
    float position;
    int rows, columns;
    std::string stored;
  };
  const Step steps[] = {
      {plus, 25, 6, 8, "6*8"},      {plus, 50, 8, 10, "8*10"},
      {plus, 75, 10, 12, "10*12"},  {plus, 100, 12, 14, "12*14"},
      {plus, 100, 12, 14, "12*14"}, {minus, 75, 10, 12, "10*12"},
      {minus, 50, 8, 10, "8*10"},   {minus, 25, 6, 8, "6*8"},
      {minus, 0, 6, 8, "6*8"},  // back to the start: nothing more is stored
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.stored + " at " + std::to_string(s.position));
    // Reset before each click; otherwise the 3 left by the previous step would satisfy the check
    // below.
    engine::PlayerPrefs::SetInt("_difficulty", 0);
    Click(s.button);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 3);  // every step selects level 3
    EXPECT_FLOAT_EQ(Position("Custom/Cells/Slider"), s.position);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_row", -1), s.rows);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_column", -1), s.columns);
    EXPECT_EQ(engine::PlayerPrefs::GetString("_cellsandbombs", ""), s.stored);
  }
  EXPECT_EQ(slider.curIndex, -1);
}

// Three options sit at about 33.3, 66.7 and 100. Two steps from -1 reach index 1, which is "0.15"
// at 200 / 3. The option's text goes under "_cellsandbombs", the same key the size slider writes,
// so that key holds whichever was chosen last.
TEST_F(SliderTest, RatioSliderStoresTheMineRatio) {
  Slider("Custom/Mines", {"0.1", "0.15", "0.2"});
  engine::GameObject* plus = DifficultyBoard::Ins->gameObject().Find("Custom/Mines/Plus");
  Click(plus);
  Click(plus);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("_bombs", -1), 0.15f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("_cellsandbombs", ""), "0.15");
  EXPECT_NEAR(Position("Custom/Mines/Slider"), 200.0f / 3, 1e-3);
}

TEST_F(SliderTest, ASliderWithoutOptionsStoresNothingButTheLevel) {
  SliderController& slider = Slider("Custom/Mines", {});
  // A value put there beforehand, so that an unwanted write of the ratio would show up.
  engine::PlayerPrefs::SetFloat("_bombs", 0.5f);
  slider.Add();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 3);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("_bombs", -1), 0.5f);
  EXPECT_EQ(slider.GetDiffyValue(), "");
}

}  // namespace
}  // namespace bombclear::test
