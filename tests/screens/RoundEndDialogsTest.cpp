// The round-end dialog, the revive offer and the guide, shown from their templates and driven
// through their buttons; and what the game does when one of those templates is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/Defines.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameOverBoard.h"
#include "screens/GuideBoard.h"
#include "screens/ModMenu.h"
#include "screens/PauseBoard.h"
#include "screens/TipPanel.h"
#include "screens/WatchAdVideoBoard.h"
#include "tests/screens/DialogsFixture.h"

namespace bombclear::dialogs_test {
namespace {

using engine::GameObject;

// Each test sets the board's run state, shows a dialog through its static Show, and then lets game
// time pass with Run or presses a button found by its path under the dialog's object. The outcome
// is read from three places: the dialog's Ins, which tests false once the dialog has closed, the
// board's curRunState, and the pages and groups on the ModMenu stack. The fixture derived from
// this one first points Resources at a copied content directory with one bad template, so the same
// Show calls run into a failed load and their fallbacks can be checked.
class RoundEndDialogsTest : public DialogsFixture {};

// The third count falls due at about 3.05 s, so the first check at 2.9 s is just before it and the
// second at 3.2 s just after it.
TEST_F(RoundEndDialogsTest, ReviveOfferShowsItsDeclineButtonAfterThreeSecondsAndDeclinesAtEleven) {
  board->curRunState = GameRunState::Pause;  // as the rules leave it when they offer the revive
  WatchAdVideoBoard::Show();
  ASSERT_TRUE(WatchAdVideoBoard::Ins);
  GameObject& offer = WatchAdVideoBoard::Ins->gameObject();
  GameObject* decline = Find(offer, "Panel/Close");
  EXPECT_FALSE(decline->activeSelf());
  // Each counted second drops the fraction of the frame that completed it, so counts come a
  // little late: about 1/60 s each at 60 frames a second.
  Run(2.9f);
  EXPECT_FALSE(decline->activeSelf());
  Run(0.3f);
  EXPECT_TRUE(decline->activeSelf());
  EXPECT_EQ(WatchAdVideoBoard::Ins->totalTime, 3);
  // The eleventh count falls due at about 11.2 s. The offer must still be open at 10.8 s and have
  // answered by 11.4 s, after the next 0.6 s.
  Run(7.6f);  // 10.8 s
  EXPECT_TRUE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(board->curRunState, GameRunState::Pause);
  Run(0.6f);
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  EXPECT_TRUE(GameOverBoard::Ins);
}

TEST_F(RoundEndDialogsTest, ReviveCountdownStandsStillWhileTheGameTimeDoes) {
  board->curRunState = GameRunState::Pause;
  WatchAdVideoBoard::Show();
  engine::Time::SetTimeScale(0);  // as while a video plays
  // Long enough to pass the eleventh count if the countdown ran on unscaled time.
  Run(20);
  ASSERT_TRUE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(WatchAdVideoBoard::Ins->totalTime, 0);
  EXPECT_FALSE(Find(WatchAdVideoBoard::Ins->gameObject(), "Panel/Close")->activeSelf());
  engine::Time::SetTimeScale(1);
}

TEST_F(RoundEndDialogsTest, DeclineButtonEndsTheRoundAsLost) {
  board->curRunState = GameRunState::Pause;
  WatchAdVideoBoard::Show();
  // Just past the third count, so the decline button is on display when it is pressed.
  Run(3.1f);
  Click(WatchAdVideoBoard::Ins->gameObject(), "Panel/Close");
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  // The offer is gone and the round-end dialog, shown at once by this board, stays.
  ASSERT_TRUE(GameOverBoard::Ins);
  EXPECT_EQ(GameOverBoard::Ins->resultText->text(), "Boom! You hit a mine");
  // Longer than the whole countdown, so an offer that was still counting would reach its own
  // answer in this time.
  Run(12);  // a closed offer counts no further and answers nothing more
  EXPECT_TRUE(GameOverBoard::Ins);
  ASSERT_EQ(ModMenu::Ins->Pages().size(), 1u);
  EXPECT_EQ(ModMenu::Ins->Pages()[0].Groups.size(), 1u);
}

TEST_F(RoundEndDialogsTest, WatchWithoutAnAdvertisingModuleLosesTheRound) {
  board->curRunState = GameRunState::Pause;
  WatchAdVideoBoard::Show();
  // Pressed at once: unlike the decline button, this one needs no waiting time.
  Click(WatchAdVideoBoard::Ins->gameObject(), "Panel/Watch");
  EXPECT_FALSE(WatchAdVideoBoard::Ins);
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  // Asserted rather than expected, because the next line indexes the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no advertising module"), std::string::npos) << errors[0];
}

TEST_F(RoundEndDialogsTest, RoundEndShowsItsTwoTextsAndNewGameLeavesOnlyTheDifficultyList) {
  GameOverBoard::Show("Boom! You hit a mine", "01:15");
  ASSERT_TRUE(GameOverBoard::Ins);
  GameObject& dialog = GameOverBoard::Ins->gameObject();
  EXPECT_EQ(Find(dialog, "Panel/Result")->GetComponent<engine::Text>()->text(), "Boom! You hit a mine");
  EXPECT_EQ(Find(dialog, "Panel/Best/Time")->GetComponent<engine::Text>()->text(), "01:15");
  EXPECT_EQ(Find(dialog, "Panel/Best/Label")->GetComponent<engine::Text>()->text(), "Best Time");
  Click(dialog, "Panel/NewGame");
  EXPECT_FALSE(GameOverBoard::Ins);
  ASSERT_TRUE(DifficultyBoard::Ins);
  ASSERT_EQ(ModMenu::Ins->Pages().size(), 1u);
  // One group means the list took the place of the round-end dialog rather than being laid over
  // it.
  EXPECT_EQ(ModMenu::Ins->Pages()[0].Groups.size(), 1u);
}

TEST_F(RoundEndDialogsTest, GuideTurnsToItsSecondPageThenEndsOnTheDifficultyList) {
  GuideBoard::Show();
  ASSERT_TRUE(GuideBoard::Ins);
  GameObject& guide = GuideBoard::Ins->gameObject();
  EXPECT_TRUE(Find(guide, "Page1")->activeSelf());
  EXPECT_FALSE(Find(guide, "Page2")->activeSelf());
  Click(guide, "Page1/Next");
  EXPECT_FALSE(Find(guide, "Page1")->activeSelf());
  EXPECT_TRUE(Find(guide, "Page2")->activeSelf());
  // The logged number counts presses, not the page shown: 1 as the second page appears, 2 as the
  // guide ends.
  EXPECT_EQ(infos.back(), "页面：1");
  // Turning a page does not use up the first game; the flag changes with the last press.
  EXPECT_TRUE(Defines::FirstGame());
  Click(guide, "Page2/Next");
  EXPECT_EQ(infos.back(), "页面：2");
  EXPECT_FALSE(Defines::FirstGame());
  // The default of -1 tells an absent key from a stored value, and "not the first game" is stored
  // as 1.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_firstGame", -1), 1);  // stored inverted
  EXPECT_FALSE(GuideBoard::Ins);
  ASSERT_TRUE(DifficultyBoard::Ins);
  EXPECT_EQ(ModMenu::Ins->Pages().size(), 1u);
}

TEST_F(RoundEndDialogsTest, GuideOpenedFromTheListReturnsToTheSameList) {
  DifficultyBoard::Show();
  // Kept as a plain pointer to compare identity later: the list under the guide must be the same
  // object, not a new one.
  DifficultyBoard* list = DifficultyBoard::Ins.get();
  GuideBoard::Show();
  Click(GuideBoard::Ins->gameObject(), "Page1/Next");
  Click(GuideBoard::Ins->gameObject(), "Page2/Next");
  EXPECT_EQ(DifficultyBoard::Ins.get(), list);
  EXPECT_TRUE(list->gameObject().activeSelf());
  EXPECT_EQ(ModMenu::Ins->Pages().size(), 1u);
}

// A content directory that is the game's own except for one template, broken or missing.
class BrokenTemplateTest : public RoundEndDialogsTest {
 protected:
  // Builds the directory from links to the real content, with UI as a real directory whose
  // templates are linked one by one except the named one. Null text leaves that template absent;
  // other text becomes its JSON file. The name is given without its extension. Call it once per
  // test and before Show: a second call would find the links already there, and create_symlink
  // throws then.
  void UseContentWith(const std::string& brokenTemplate, const char* text) {
    const std::filesystem::path real = engine::Resources::ContentDirectory();
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
      // UI is not linked as a whole, since the broken template would then be written into the
      // game's own directory.
      if (entry.path().filename() != "UI")
        std::filesystem::create_symlink(entry.path(), content / entry.path().filename());
    }
    std::filesystem::create_directories(content / "UI");
    for (const auto& entry : std::filesystem::directory_iterator(real / "UI")) {
      if (entry.path().stem() != brokenTemplate)
        std::filesystem::create_symlink(entry.path(), content / "UI" / entry.path().filename());
    }
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Resources can read it.
    if (text != nullptr) std::ofstream(content / "UI" / (brokenTemplate + ".json")) << text;
    // Also serves as the mark for TearDown that there is a directory to put back.
    saved_ = real;
    engine::Resources::Clear();  // nothing loaded from the real directory stays in use
    engine::Resources::SetContentDirectory(content.Path());
  }
  // The content directory is global, so it is put back here for the tests that follow. This runs
  // before the base class tears down and before the member content is destroyed.
  void TearDown() override {
    if (!saved_.empty()) {
      engine::Resources::Clear();
      engine::Resources::SetContentDirectory(saved_);
    }
    RoundEndDialogsTest::TearDown();
  }

  support::TempDir content{"bombclear-content"};

 private:
  std::filesystem::path saved_;
};

TEST_F(BrokenTemplateTest, PauseDialogThatCannotBeShownLeavesTheRoundRunning) {
  // JSON cut off in the middle, so the file exists but cannot be parsed.
  UseContentWith("PauseBoard", R"({"name": "PauseBoard", "components": [)");
  board->curRunState = GameRunState::Pause;  // as the in-game screen's button leaves it
  PauseBoard::Show();
  EXPECT_FALSE(PauseBoard::Ins);
  EXPECT_TRUE(ModMenu::Ins->Pages().empty());
  // With no dialog there is no resume button, so a round left paused could not be continued.
  EXPECT_EQ(board->curRunState, GameRunState::Runing);
  EXPECT_FALSE(errors.empty());
}

TEST_F(BrokenTemplateTest, ReviveOfferThatCannotBeShownEndsTheRound) {
  // Null text: this template does not exist at all, unlike the cut-off one above.
  UseContentWith("WatchAdVideoBoard", nullptr);
  board->curRunState = GameRunState::Pause;
  WatchAdVideoBoard::Show();
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UI/WatchAdVideoBoard"), std::string::npos) << errors[0];
}

TEST_F(BrokenTemplateTest, RoundEndThatCannotBeShownTipsTheResultAndShowsTheDifficultyList) {
  // Well-formed JSON, but an array where a template is an object.
  UseContentWith("GameOverBoard", "[1, 2]");
  GameOverBoard::Show("Well done! The board is clear", "00:42");
  EXPECT_FALSE(GameOverBoard::Ins);
  ASSERT_TRUE(TipPanel::Ins);
  // The tip carries the result alone; the time given to Show is not part of it.
  EXPECT_EQ(TipPanel::Ins->tipText->text(), "Well done! The board is clear");
  EXPECT_TRUE(DifficultyBoard::Ins);
}

TEST_F(BrokenTemplateTest, GuideThatCannotBeShownGivesWayToTheDifficultyList) {
  // The name must match the template's file exactly. A name that matches no file would leave each
  // template linked, and the guide would open as usual.
  UseContentWith("GuaidenceBoard", nullptr);
  GuideBoard::Show();
  EXPECT_FALSE(GuideBoard::Ins);
  EXPECT_TRUE(DifficultyBoard::Ins);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UI/GuaidenceBoard"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace bombclear::dialogs_test
