#include <gtest/gtest.h>

#include "board/Defines.h"
#include "engine/core/Time.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using RoundEndTest = BoardFixture;

TEST_F(RoundEndTest, FlaggingEveryMineWinsWithSafeCellsStillCovered) {
  StartRound(0);
  PlaceMines({{0, 0}, {0, 3}, {2, 5}, {4, 1}, {5, 7}, {7, 2}, {8, 6}, {9, 0}, {9, 4}});
  Flag(3, 3);  // wrong
  Flag(0, 0);
  Flag(0, 3);
  Flag(2, 5);
  Flag(4, 1);
  Flag(5, 7);
  Flag(7, 2);
  Flag(8, 6);
  Flag(9, 0);
  Flag(9, 4);  // every mine flagged, but one flag is wrong: no win
  EXPECT_NE(board->curRunState, GameRunState::Over);
  Flag(3, 3);  // the wrong flag goes: now it is a win
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  EXPECT_GT(CountNotOpened(), 0);
  FinishRoundEndAnimation();
  ASSERT_EQ(services.gameOvers.size(), 1u);
  EXPECT_EQ(services.gameOvers[0].result, "<UI_GAMEOVER_WIN>");
}

TEST_F(RoundEndTest, ReviveIsOfferedOnlyAfterFiveSecondsWithAVideoReady) {
  struct Case {
    float clock;
    bool videoReady;
    bool offered;
  };
  for (const Case& c :
       {Case{5, true, false}, Case{6, true, true}, Case{6, false, false}, Case{100, false, false}}) {
    SCOPED_TRACE(testing::Message() << "clock " << c.clock << " video " << c.videoReady);
    StartRound(0);
    services.videoReady = c.videoReady;
    services.reviveOffers = 0;
    PlaceMines({{4, 4}});
    board->curRunState = GameRunState::Runing;
    board->curCountDown = c.clock;
    Dig(4, 4);
    EXPECT_EQ(Cell(4, 4)->shownSprite(), "i_bombs_on");
    EXPECT_EQ(services.reviveOffers, c.offered ? 1 : 0);
    EXPECT_EQ(board->curRunState, c.offered ? GameRunState::Pause : GameRunState::Over);
    EXPECT_EQ(board->resurrenceElement, Cell(4, 4));
    if (c.clock > 5) {
      EXPECT_EQ(services.videoQueries.back(), "");
    }
    Tick(90);
  }
}

TEST_F(RoundEndTest, ReviveFlagsTheMineAndASecondMineEndsTheRound) {
  StartRound(0);
  services.videoReady = true;
  PlaceMines({{4, 4}, {0, 7}});
  board->curRunState = GameRunState::Runing;
  board->curCountDown = 12;
  const int notOpened = board->notOpenedCount;
  Dig(4, 4);
  ASSERT_EQ(board->curRunState, GameRunState::Pause);
  board->Resurrence();
  const Element* mine = Cell(4, 4);
  EXPECT_EQ(mine->elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(mine->elementState, ElementState::Flaged);
  EXPECT_EQ(mine->cbState, ClickButtonState::Flag);
  EXPECT_EQ(mine->shownSprite(), "i_cells_sign");
  EXPECT_EQ(board->TotalBomb, 8);
  EXPECT_EQ(services.bombCounts.back(), 8);
  EXPECT_EQ(board->notOpenedCount, notOpened - 1);
  EXPECT_EQ(board->curRunState, GameRunState::Runing);
  EXPECT_EQ(board->curCountDown, 12);
  Tick(61);  // the clock goes on from where it stopped (60 frames of 1/60 s fall just short of 1 s)
  EXPECT_EQ(board->curCountDown, 13);

  Dig(4, 4);  // a dig tap on the revived flag does nothing
  EXPECT_EQ(mine->elementTag, ElementTag::FlagBombReal);
  EXPECT_EQ(board->curRunState, GameRunState::Runing);

  Dig(0, 7);  // second mine: a loss, no second offer
  EXPECT_EQ(services.reviveOffers, 1);
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  EXPECT_EQ(services.faces.back(), "i_emoji_lose");
}

TEST_F(RoundEndTest, LossRevealsMinesAndWrongFlags) {
  board->curCheat = Cheat::NoCheat;
  StartRound(0);
  PlaceMines({{0, 0}, {0, 7}, {9, 0}});
  Flag(0, 7);  // right flag keeps its sprite
  Flag(5, 5);  // wrong flag is marked
  Dig(9, 0);   // the dug mine keeps "i_bombs_on"
  EXPECT_EQ(Cell(0, 0)->shownSprite(), "i_bombs_off");
  EXPECT_FLOAT_EQ(Cell(0, 0)->m_image->transform().localScale().x, 0.8f);
  EXPECT_EQ(Cell(0, 7)->shownSprite(), "i_cells_sign");
  EXPECT_EQ(Cell(5, 5)->shownSprite(), "i_cells_sign_error_02");
  EXPECT_EQ(Cell(9, 0)->shownSprite(), "i_bombs_on");
  EXPECT_FLOAT_EQ(Cell(9, 0)->m_image->transform().localScale().x, 1.0f);
  EXPECT_EQ(services.effects, std::vector<std::string>{"Audio/game_minebomb"});
}

// Every mine flagged but the last, which is dug and revived: the revive's flag completes the win.
TEST_F(RoundEndTest, ReviveThatFlagsTheLastMineWins) {
  StartRound(0);
  services.videoReady = true;
  const std::vector<std::pair<int, int>> mines = {{0, 0}, {0, 3}, {2, 5}, {4, 1}, {5, 7},
                                                  {7, 2}, {8, 6}, {9, 0}, {9, 4}};
  PlaceMines(mines);
  Tick();  // the cells start
  board->FlagBlock(false);
  for (size_t i = 0; i + 1 < mines.size(); ++i) Tap(mines[i].first, mines[i].second);
  board->FlagBlock(true);
  ASSERT_EQ(board->curRunState, GameRunState::Runing);
  board->curCountDown = 6;
  Tap(9, 4);
  ASSERT_EQ(board->curRunState, GameRunState::Pause);
  ASSERT_EQ(services.reviveOffers, 1);
  board->Resurrence();
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  EXPECT_EQ(services.faces.back(), "i_emoji_win");
  FinishRoundEndAnimation();
  ASSERT_EQ(services.gameOvers.size(), 1u);
  EXPECT_EQ(services.gameOvers[0].result, "<UI_GAMEOVER_WIN>");
}

// The one revive is per round: a new round offers it again.
TEST_F(RoundEndTest, EveryRoundOffersItsOwnRevive) {
  services.videoReady = true;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    StartRound(0);
    PlaceMines({{4, 4}});
    Tick();
    Hold(0, 7, 0.6f);  // a flag; the release starts the clock
    board->curCountDown = 6;
    Tap(4, 4);
    EXPECT_EQ(services.reviveOffers, round);
    EXPECT_EQ(board->curRunState, GameRunState::Pause);
    board->GameOverHandle(GameState::Failure);  // the player declines
    FinishRoundEndAnimation();
  }
}

// The clock's fraction of a second is not reset by a set-up: it carries into the next round.
TEST_F(RoundEndTest, SetUpKeepsTheFractionOfASecondOfTheLastRound) {
  StartRound(0);
  Tick();
  Hold(0, 7, 0.6f);  // a flag; the release starts the clock
  Tick(40);          // two thirds of a second
  ASSERT_EQ(board->curCountDown, 0);
  StartRound(0);
  Hold(0, 7, 0.6f);
  ASSERT_EQ(board->curRunState, GameRunState::Runing);
  Tick(21);  // a third of a second more completes the second begun in the last round
  EXPECT_EQ(board->curCountDown, 1);
}

TEST_F(RoundEndTest, RoundEndZoomsTheBoardThenShowsTheDialog) {
  StartRound(0);
  PlaceMines({{9, 7}});
  grid->SetLocalPosition({30, -40, 0});
  Dig(0, 0);
  ASSERT_EQ(board->curRunState, GameRunState::Over);
  Tick(15, 1.0f / 60);  // a quarter second in: growing towards 1.2
  EXPECT_GT(grid->localScale().x, 1.05f);
  EXPECT_TRUE(services.gameOvers.empty());
  Tick(15, 1.0f / 60);
  EXPECT_NEAR(grid->localScale().x, 1.2f, 0.02f);
  Tick(31, 1.0f / 60);  // and back to 1, then the dialog
  EXPECT_EQ(grid->localScale(), engine::Vector3::one());
  ASSERT_EQ(services.gameOvers.size(), 1u);
  EXPECT_EQ(grid->localPosition(), engine::Vector3::zero());
}

TEST_F(RoundEndTest, InterstitialFollowsOnlyRoundsLongerThanThreeSeconds) {
  for (auto [clock, expected] : {std::pair{3.0f, 0u}, std::pair{4.0f, 1u}}) {
    StartRound(0);
    services.inters.clear();
    PlaceMines({{9, 7}});
    board->curCountDown = clock;
    Dig(0, 0);
    FinishRoundEndAnimation();
    ASSERT_EQ(services.inters.size(), expected) << clock;
  }
  // The advertisement freezes the game and mutes the effects while it plays.
  services.inters[0].onStart();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(services.mutes.back(), true);
  services.inters[0].onFinish();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(services.mutes.back(), false);
  EXPECT_EQ(services.inters[0].placement, "game_over");
}

TEST_F(RoundEndTest, BestTimesAreOnlyEverLowered) {
  struct Step {
    bool win;
    float clock;
    const char* shown;
    int stored;
  };
  const Step steps[] = {
      {false, 10, "--", 0},    {true, 75, "01:15", 75},   {true, 80, "01:15", 75},
      {false, 5, "01:15", 75}, {true, 0.5f, "01:15", 75},  // under a second never wipes a record
      {true, 59, "00:59", 59},
  };
  Defines::SetDifficulty(1);
  for (const Step& s : steps) {
    board->curCountDown = s.clock;
    EXPECT_EQ(board->ShowBestTime(s.win), s.shown) << s.clock;
    EXPECT_EQ(Defines::NormalBestTime(), s.stored);
  }
  // Each difficulty keeps its own record; one outside the table has none.
  Defines::SetDifficulty(3);
  board->curCountDown = 3599;
  EXPECT_EQ(board->ShowBestTime(true), "59:59");
  EXPECT_EQ(Defines::ExpertBestTime(), 3599);
  Defines::SetDifficulty(0);
  board->curCountDown = 0.4f;
  EXPECT_EQ(board->ShowBestTime(true), "--");  // a win under a second keeps the record at 0
  Defines::SetDifficulty(5);
  EXPECT_EQ(board->ShowBestTime(true), "--");
  EXPECT_EQ(Defines::NormalBestTime(), 59);
}

TEST_F(RoundEndTest, WinsRaiseUnlockProgress) {
  struct Case {
    int difficulty, before, after;
  };
  for (const Case& c : {Case{1, 1, 2}, Case{0, 2, 2}, Case{2, 0, 3}, Case{3, 3, 4}, Case{0, 0, 1}}) {
    Defines::SetCompleteDiff(c.before);
    StartRound(c.difficulty);
    board->GameOverHandle(GameState::Win);
    EXPECT_EQ(Defines::CompleteDiff(), c.after) << c.difficulty << " from " << c.before;
  }
  Defines::SetCompleteDiff(1);
  StartRound(2);
  board->GameOverHandle(GameState::Failure);
  EXPECT_EQ(Defines::CompleteDiff(), 1);
}

TEST_F(RoundEndTest, ClockRunsOnlyWhileRunningAndStopsAt3599) {
  StartRound(0);
  Tick(120);
  EXPECT_EQ(board->curCountDown, 0);  // Start: the clock waits for the first release
  board->curRunState = GameRunState::Runing;
  Tick(61);
  EXPECT_EQ(board->curCountDown, 1);
  board->curRunState = GameRunState::Pause;
  Tick(120);
  EXPECT_EQ(board->curCountDown, 1);
  board->curRunState = GameRunState::Runing;
  engine::Time::SetTimeScale(0);  // scaled time: an advertisement freezes the clock
  Tick(120);
  EXPECT_EQ(board->curCountDown, 1);
  engine::Time::SetTimeScale(1);
  board->curCountDown = 3598;
  Tick(180);
  EXPECT_EQ(board->curCountDown, 3599);
}

TEST_F(RoundEndTest, ClockDropsTheFractionAboveASecond) {
  StartRound(0);
  board->curRunState = GameRunState::Runing;
  board->totalTime = 0;
  Tick(1, 1.5f);
  EXPECT_EQ(board->curCountDown, 1);
  EXPECT_EQ(board->totalTime, 0);
  Tick(1, 0.9f);
  EXPECT_EQ(board->curCountDown, 1);
}

}  // namespace
}  // namespace bombclear::test
