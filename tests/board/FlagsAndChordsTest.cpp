#include <gtest/gtest.h>

#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using FlagsAndChordsTest = BoardFixture;

void ExpectCounterInvariant(const BombClearManager& board, int flagged) {
  EXPECT_EQ(static_cast<int>(board.markedElement.size()), flagged);
  EXPECT_EQ(board.TotalBomb, board.numberBombFixe - flagged);
}

TEST_F(FlagsAndChordsTest, FlagAndUnflagRestoreEverything) {
  StartRound(0);
  PlaceMines({{2, 2}});
  for (auto [x, y, tag] :
       {std::tuple{2, 2, ElementTag::FlagBombReal}, std::tuple{5, 5, ElementTag::FlagBombFalse}}) {
    const int notOpened = board->notOpenedCount;
    const ElementTag before = Cell(x, y)->elementTag;
    Flag(x, y);
    EXPECT_EQ(Cell(x, y)->elementTag, tag);
    EXPECT_EQ(Cell(x, y)->elementState, ElementState::Flaged);
    EXPECT_EQ(Cell(x, y)->cbState, ClickButtonState::Flag);
    EXPECT_EQ(Cell(x, y)->shownSprite(), "i_cells_sign");
    EXPECT_EQ(board->notOpenedCount, notOpened - 1);
    EXPECT_EQ(services.bombCounts.back(), 8);
    ExpectCounterInvariant(*board, 1);
    Flag(x, y);
    EXPECT_EQ(Cell(x, y)->elementTag, before);
    EXPECT_EQ(Cell(x, y)->elementState, ElementState::NotOpened);
    EXPECT_EQ(Cell(x, y)->cbState, ClickButtonState::Normal);
    EXPECT_EQ(Cell(x, y)->shownSprite(), "f_block");
    EXPECT_EQ(board->notOpenedCount, notOpened);
    EXPECT_EQ(services.bombCounts.back(), 9);
    ExpectCounterInvariant(*board, 0);
  }
}

TEST_F(FlagsAndChordsTest, OpenedCellsTakeNoFlag) {
  StartRound(0);
  PlaceMines({{0, 0}});
  Dig(1, 1);  // a number
  Dig(9, 7);  // an empty area
  const int notOpened = board->notOpenedCount;
  Flag(1, 1);
  Flag(9, 7);
  EXPECT_EQ(Cell(1, 1)->elementTag, ElementTag::Number);
  EXPECT_EQ(Cell(9, 7)->elementTag, ElementTag::Empty);
  EXPECT_EQ(board->notOpenedCount, notOpened);
  EXPECT_TRUE(board->markedElement.empty());
}

TEST_F(FlagsAndChordsTest, MoreFlagsThanMinesDriveTheCounterBelowZeroAndNeverWin) {
  StartRound(0);
  PlaceMines({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 0}});
  Flag(5, 5);  // wrong flags first: nine right ones alone would win at once
  Flag(6, 6);
  for (int j = 0; j < 8; ++j) Flag(0, j);
  Flag(1, 0);
  ExpectCounterInvariant(*board, 11);
  EXPECT_EQ(board->TotalBomb, -2);
  EXPECT_EQ(services.bombCounts.back(), -2);
  EXPECT_NE(board->curRunState, GameRunState::Over);
  Flag(6, 6);
  EXPECT_NE(board->curRunState, GameRunState::Over);
  Flag(5, 5);  // the last wrong flag goes: every mine is flagged, every flag is right
  EXPECT_EQ(board->curRunState, GameRunState::Over);
  EXPECT_EQ(services.faces.back(), "i_emoji_win");
}

TEST_F(FlagsAndChordsTest, FirstActionBeingAFlagPlacesTheMinesAwayFromIt) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    StartRound(0);
    Flag(4, 4);
    EXPECT_TRUE(board->isLoadBomb);
    EXPECT_EQ(Cell(4, 4)->elementTag, ElementTag::FlagBombFalse);
    EXPECT_EQ(CountTags(ElementTag::Bomb), 9);
  }
}

TEST_F(FlagsAndChordsTest, PressedNumberPreviewsItsCoveredUnflaggedNeighbours) {
  StartRound(0);
  PlaceMines({{0, 0}, {9, 7}});
  Dig(1, 1);
  Flag(0, 0);
  board->ShowMayBombGrid(Cell(1, 1));
  EXPECT_EQ(Cell(1, 1)->NotOpenFlaged, (std::vector<Element*>{Cell(0, 0)}));
  // Standard order: (x+1,y) (x-1,y) (x,y+1) (x,y-1) (x-1,y+1) (x-1,y-1) (x+1,y+1) (x+1,y-1).
  const std::vector<Element*> expected = {Cell(2, 1), Cell(0, 1), Cell(1, 2), Cell(1, 0),
                                          Cell(0, 2), Cell(2, 2), Cell(2, 0)};
  EXPECT_EQ(Cell(1, 1)->NotOpenNoFlag, expected);
  for (Element* c : expected) EXPECT_FLOAT_EQ(c->m_image->transform().localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(Cell(0, 0)->m_image->transform().localScale().x, 1.0f);
}

TEST_F(FlagsAndChordsTest, ChordDoesNothingWithoutEnoughFlagsOrCoveredNeighbours) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> flags;
  };
  // (1,1) is a 2: mines at (0,0) and (0,2).
  const Case cases[] = {{"no flag", {}}, {"fewer flags than the number", {{0, 0}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRound(0);
    PlaceMines({{0, 0}, {0, 2}, {9, 7}});
    Dig(1, 1);
    for (auto [x, y] : c.flags) Flag(x, y);
    const int notOpened = board->notOpenedCount;
    Chord(1, 1);
    EXPECT_EQ(board->notOpenedCount, notOpened);
    EXPECT_NE(board->curRunState, GameRunState::Over);
  }
  // Every covered neighbour flagged: nothing left to open.
  StartRound(0);
  PlaceMines({{0, 0}, {9, 7}});
  Dig(1, 1);
  for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}) Flag(x, y);
  Flag(0, 0);
  const int notOpened = board->notOpenedCount;
  board->ShowMayBombGrid(Cell(1, 1));
  EXPECT_TRUE(Cell(1, 1)->NotOpenNoFlag.empty());
  EXPECT_TRUE(board->IsFlagBombRight(Cell(1, 1)));
  EXPECT_EQ(board->notOpenedCount, notOpened);
}

TEST_F(FlagsAndChordsTest, SatisfiedNumberOpensItsOtherNeighboursAndSpreads) {
  StartRound(0);
  // (1,1) is a 2 with mines at (0,0) and (0,2); (2,1) and below are empty, so the chord spreads.
  PlaceMines({{0, 0}, {0, 2}, {9, 7}});
  Dig(1, 1);
  ASSERT_EQ(Cell(1, 1)->bombCount, 2);
  Flag(0, 0);
  Flag(0, 2);
  Chord(1, 1);
  EXPECT_EQ(Cell(0, 1)->elementState, ElementState::Opened);
  EXPECT_EQ(Cell(1, 0)->elementState, ElementState::Opened);
  EXPECT_EQ(Cell(2, 1)->elementState, ElementState::Opened);
  EXPECT_EQ(Cell(5, 5)->elementState, ElementState::Opened);  // reached by spreading
  EXPECT_EQ(board->curRunState, GameRunState::Over);          // everything safe is open: a win
  EXPECT_EQ(services.faces.back(), "i_emoji_win");
  EXPECT_EQ(board->notOpenedCount, CountNotOpened());
}

// A 1 with a wrong flag and its real mine unflagged: the chord walks the covered neighbours from
// the last in the standard order to the first, opens those it meets before the mine, and stops.
TEST_F(FlagsAndChordsTest, ChordThatMeetsAMineOpensOnlyWhatComesBeforeIt) {
  StartRound(1);
  // (5,5) is a 1 whose mine is (5,6), third in the standard order: (6,5) (4,5) (5,6) (5,4) (4,6)
  // (4,4) (6,6) (6,4). Mines two rows up and down and at (4,3) make every other neighbour a
  // number, so nothing spreads. The wrong flag goes on (4,4).
  PlaceMines(
      {{5, 6}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {4, 3}});
  Dig(5, 5);
  ASSERT_EQ(Cell(5, 5)->elementTag, ElementTag::Number);
  ASSERT_EQ(Cell(5, 5)->bombCount, 1);
  Flag(4, 4);
  Chord(5, 5);
  // Walked in reverse: (6,4) (6,6) (4,6) (5,4) opened; the mine (5,6) stops the walk.
  for (auto [x, y] : {std::pair{6, 4}, {6, 6}, {4, 6}, {5, 4}}) {
    EXPECT_EQ(Cell(x, y)->elementState, ElementState::Opened) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{4, 5}, {6, 5}}) {
    EXPECT_EQ(Cell(x, y)->elementState, ElementState::NotOpened) << x << "," << y;
  }
  EXPECT_EQ(board->resurrenceElement, Cell(5, 6));
  EXPECT_EQ(Cell(5, 6)->elementState, ElementState::NotOpened);  // the chord does not open the mine
  EXPECT_EQ(board->curRunState, GameRunState::Over);             // clock at 0: no revive offered
  EXPECT_EQ(services.faces.back(), "i_emoji_lose");
}

TEST_F(FlagsAndChordsTest, AChordThatMeetsAMineOffersTheReviveOnlyAfterFiveSecondsWithAVideo) {
  struct Case {
    float clock;
    bool videoReady;
    bool offered;
  };
  for (const Case& c : {Case{5, true, false}, Case{6, true, true}, Case{6, false, false}}) {
    SCOPED_TRACE(testing::Message() << "clock " << c.clock << " video " << c.videoReady);
    StartRound(1);
    services.videoReady = c.videoReady;
    services.reviveOffers = 0;
    // As above: (5,5) is a 1 whose mine (5,6) the chord meets, with the wrong flag on (4,4).
    PlaceMines(
        {{5, 6}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {4, 3}});
    Dig(5, 5);
    Flag(4, 4);
    board->curCountDown = c.clock;
    Tap(5, 5);  // a dig tap on the opened number chords
    EXPECT_EQ(board->resurrenceElement, Cell(5, 6));
    EXPECT_EQ(services.reviveOffers, c.offered ? 1 : 0);
    EXPECT_EQ(board->curRunState, c.offered ? GameRunState::Pause : GameRunState::Over);
    Tick(90);
  }
}

TEST_F(FlagsAndChordsTest, FlagBlockSwitchesTheTapMode) {
  board->FlagBlock(false);
  EXPECT_EQ(board->currentOpState, OperationState::MackFlag);
  board->FlagBlock(true);
  EXPECT_EQ(board->currentOpState, OperationState::ClearBomb);
}

}  // namespace
}  // namespace bombclear::test
