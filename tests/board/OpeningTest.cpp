#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "board/Defines.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using OpeningTest = BoardFixture;
using Position = std::pair<int, int>;

// The spreading as the recursion it stands for, on a copy of the board's mines and flags: open the
// cell, and if it is empty, spread to each covered unflagged neighbour in the spreading order, each
// one completely before the next.
class RecursiveSpreading {
 public:
  explicit RecursiveSpreading(const BombClearManager& board) : rows_(board.row), columns_(board.column) {
    for (int i = 0; i < rows_; ++i) {
      for (int j = 0; j < columns_; ++j) {
        const Element* c = board.elementsArray(i, j);
        mine_.push_back(c->HoldsMine());
        flagged_.push_back(c->elementState == ElementState::Flaged);
        opened_.push_back(c->elementState == ElementState::Opened);
      }
    }
  }

  std::vector<Position> OpenFrom(int x, int y) {
    order_.clear();
    Open(x, y);
    return order_;
  }

 private:
  static constexpr int kSpread[8][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < rows_ && y < columns_; }
  size_t At(int x, int y) const { return static_cast<size_t>(x * columns_ + y); }

  void Open(int x, int y) {
    opened_[At(x, y)] = true;
    order_.push_back({x, y});
    int mines = 0;
    for (const auto& [dx, dy] : kSpread) mines += Inside(x + dx, y + dy) && mine_[At(x + dx, y + dy)];
    if (mines > 0) return;
    for (const auto& [dx, dy] : kSpread) {
      const int nx = x + dx, ny = y + dy;
      if (Inside(nx, ny) && !opened_[At(nx, ny)] && !flagged_[At(nx, ny)]) Open(nx, ny);
    }
  }

  int rows_, columns_;
  std::vector<bool> mine_, flagged_, opened_;
  std::vector<Position> order_;
};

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

// The spreading on its own stack opens the cells in exactly the order of the recursion, on seeded
// boards with few mines (large areas) and a few right and wrong flags in the way.
TEST_F(OpeningTest, SpreadingOpensInTheOrderOfTheRecursion) {
  struct Case {
    uint64_t seed;
    int size;
    float ratio;
  };
  for (const Case& c : {Case{3, 12, 0.08f}, Case{11, 12, 0.05f}, Case{29, 16, 0.1f}, Case{42, 9, 0.12f},
                        Case{77, 20, 0.03f}}) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    Defines::SetDifficulty(7);  // outside the table: the controller keeps the size set here
    board->row = board->column = c.size;
    board->bombRatio = c.ratio;
    board->ReStart();
    engine::Random::InitState(c.seed);
    const Position start{engine::Random::Range(0, c.size), engine::Random::Range(0, c.size)};
    board->ClickLoad(Cell(start.first, start.second));
    for (int flags = 0; flags < 4;) {
      const int x = engine::Random::Range(0, c.size), y = engine::Random::Range(0, c.size);
      if (std::abs(x - start.first) <= 1 && std::abs(y - start.second) <= 1) continue;
      if (Cell(x, y)->elementState != ElementState::NotOpened) continue;
      Flag(x, y);
      ++flags;
    }
    const std::vector<Position> expected = RecursiveSpreading(*board).OpenFrom(start.first, start.second);

    // Each opened cell shows its sprite as it opens: note which cell that is.
    std::vector<Position> opened;
    std::vector<bool> seen(board->elementsArray.size(), false);
    services.onSprite = [&](const std::string&) {
      for (const Element* cell : board->elementsArray.cells()) {
        const size_t at = static_cast<size_t>(cell->_X * c.size + cell->_Y);
        if (cell->elementState == ElementState::Opened && !seen[at]) {
          seen[at] = true;
          opened.push_back({cell->_X, cell->_Y});
        }
      }
    };
    Dig(start.first, start.second);
    services.onSprite = nullptr;
    EXPECT_GT(expected.size(), 9u);
    EXPECT_EQ(opened, expected);
  }
}

// The win test runs after every single opened cell, inside a spreading too: with the mine count
// set so that the win condition first holds once k cells have opened, the round is won right then.
TEST_F(OpeningTest, WinTestRunsAfterEveryOpenedCell) {
  for (int k : {1, 2, 17, 40, 78}) {
    SCOPED_TRACE(k);
    StartRound(0);
    PlaceMines({{9, 7}});
    Flag(9, 7);  // one right flag: a win once notOpenedCount + 1 equals numberBombFixe
    board->numberBombFixe = 80 - k;
    int opened = 0;
    int openedAtWin = -1;
    services.onSprite = [&](const std::string& name) {
      if (name == "f_cells_empty" || name.starts_with("i_number_")) ++opened;
    };
    services.onFace = [&](const std::string& face) {
      if (face == "i_emoji_win" && openedAtWin < 0) openedAtWin = opened;
    };
    Dig(0, 0);  // one spreading opens all 79 safe cells
    services.onSprite = nullptr;
    services.onFace = nullptr;
    EXPECT_EQ(opened, 79);
    EXPECT_EQ(openedAtWin, k);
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
