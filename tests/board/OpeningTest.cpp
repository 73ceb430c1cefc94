#include <gtest/gtest.h>

#include <thread>

#include "board/Defines.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using OpeningTest = BoardFixture;

// Board 0 is 10 rows × 8 columns.
TEST_F(OpeningTest, NumberCountsFlaggedMinesButNotWrongFlags) {
  StartRound(0);
  PlaceMines({{0, 0}, {0, 2}});
  Flag(0, 0);  // a right flag still counts as a mine
  Flag(2, 1);  // a wrong flag does not
  Dig(1, 1);
  EXPECT_EQ(Cell(1, 1)->elementTag, ElementTag::Number);
  EXPECT_EQ(Cell(1, 1)->bombCount, 2);
  EXPECT_EQ(Cell(1, 1)->shownSprite(), "i_number_2");
  EXPECT_EQ(Cell(1, 1)->cbState, ClickButtonState::Number);
}

TEST_F(OpeningTest, FirstDigOpensAtLeastTheCellAndItsNeighbours) {
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    engine::Random::InitState(seed);
    StartRound(1);
    Dig(9, 7);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        ASSERT_EQ(Cell(9 + dx, 7 + dy)->elementState, ElementState::Opened) << "seed " << seed;
      }
    }
    EXPECT_EQ(Cell(9, 7)->elementTag, ElementTag::Empty);
    EXPECT_EQ(Cell(9, 7)->m_image->color().a, 0.0f);
  }
}

TEST_F(OpeningTest, SpreadingStopsAtNumbersFlagsAndTheEdge) {
  StartRound(0);
  // A wall of mines across row 4: rows 0..2 open from the top, row 3 shows numbers.
  PlaceMines({{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {9, 7}});
  Flag(1, 5);  // a wrong flag inside the area stays a covered, flagged safe cell
  Dig(0, 0);
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j < 8; ++j) {
      const Element* c = Cell(i, j);
      if (i == 1 && j == 5) {
        EXPECT_EQ(c->elementState, ElementState::Flaged);
        EXPECT_EQ(c->elementTag, ElementTag::FlagBombFalse);
        continue;
      }
      EXPECT_EQ(c->elementState, ElementState::Opened) << i << "," << j;
      EXPECT_EQ(c->elementTag, i == 3 ? ElementTag::Number : ElementTag::Empty) << i << "," << j;
    }
  }
  for (int i = 5; i < 10; ++i) {
    for (int j = 0; j < 8; ++j) EXPECT_NE(Cell(i, j)->elementState, ElementState::Opened);
  }
  EXPECT_EQ(board->notOpenedCount, CountNotOpened());
  EXPECT_EQ(board->notOpenedCount, 80 - 31 - 1);
}

TEST_F(OpeningTest, OpenedCellIsNotOpenedAgain) {
  StartRound(0);
  PlaceMines({{9, 7}});
  Dig(0, 0);
  const int afterFirst = board->notOpenedCount;
  board->DectectBomb(Cell(5, 5), "点击数字");
  board->DectectBomb(Cell(0, 0), "点击数字");
  EXPECT_EQ(board->notOpenedCount, afterFirst);
  EXPECT_EQ(board->notOpenedCount, CountNotOpened());
}

TEST_F(OpeningTest, OpeningTheLastSafeCellWinsExactlyOnce) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> mines;
    std::vector<std::pair<int, int>> digs;
  };
  const Case cases[] = {
      // The whole board opens in one spreading: the win happens inside it.
      {"inside a spreading", {{9, 7}}, {{0, 0}}},
      // A single dig on the last covered safe cell.
      {"single dig", {{0, 1}, {1, 0}, {1, 1}}, {{5, 5}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRound(0);
    services.gameOvers.clear();
    PlaceMines(c.mines);
    for (auto [x, y] : c.digs) Dig(x, y);
    EXPECT_EQ(board->curRunState, GameRunState::Over);
    EXPECT_EQ(std::count(services.faces.begin(), services.faces.end(), "i_emoji_win"), 1);
    FinishRoundEndAnimation();
    ASSERT_EQ(services.gameOvers.size(), 1u);
    EXPECT_EQ(services.gameOvers[0].result, "<UI_GAMEOVER_WIN>");
    services.faces.clear();
  }
}

// The spreading keeps its own stack: the largest area opens on a thread with a small stack.
TEST_F(OpeningTest, LargeSpreadingNeedsNoDeepCallStack) {
  Defines::SetDifficulty(7);  // outside the table: the controller keeps the size set here
  board->row = 120;
  board->column = 120;
  board->bombRatio = 0;
  board->ReStart();
  ASSERT_EQ(board->elementsArray.size(), 14400u);
  PlaceMines({{119, 119}});

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  auto run = [](void* self) -> void* {
    static_cast<OpeningTest*>(self)->Dig(0, 0);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, this), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);

  EXPECT_EQ(board->notOpenedCount, 1);
  EXPECT_EQ(board->curRunState, GameRunState::Over);
}

}  // namespace
}  // namespace bombclear::test
