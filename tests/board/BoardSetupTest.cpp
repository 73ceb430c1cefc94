/*
 * Checks how a round is set up: board size and mine count for each difficulty, grid geometry,
 * random mine placement, reuse of the cell widgets and the reset on replay. StartRound stores a
 * difficulty and gives a grid without mines; the mines come only with the first action, through
 * ClickLoad or Dig. Tests of placement therefore call both in that order, and those that need a
 * repeatable draw seed the shared generator beforehand. The pool tests follow the same widgets
 * from one board to the next by their addresses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/Defines.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using BoardSetupTest = BoardFixture;

// No round has been started, so these are the controller's own initial values. Both singletons
// must be in place as soon as their components are added.
TEST_F(BoardSetupTest, FreshControllerHasNoDifficultyApplied) {
  EXPECT_EQ(board->row, 9);
  EXPECT_EQ(board->column, 9);
  EXPECT_EQ(board->bombRatio, 0);
  EXPECT_EQ(board->curRunState, GameRunState::None);
  EXPECT_EQ(BombClearManager::Instance, board);
  EXPECT_EQ(GridPool::instance, pool);
}

// The counters hold the full mine number while every tag is still NotBomb. The tags change only at
// ClickLoad, called here for a middle cell: (5, 4) on the board of 10 by 8.
TEST_F(BoardSetupTest, EachDifficultyBuildsItsBoardAndPlacesItsMines) {
  struct Case {
    int difficulty, rows, columns, mines;
  };
  for (const Case& c : {Case{0, 10, 8, 9}, Case{1, 19, 14, 30}, Case{2, 27, 20, 100}, Case{3, 35, 26, 230}}) {
    StartRound(c.difficulty);
    SCOPED_TRACE(c.difficulty);
    ASSERT_EQ(board->elementsArray.rows(), c.rows);
    ASSERT_EQ(board->elementsArray.columns(), c.columns);
    EXPECT_EQ(board->NumberOfMine, c.mines);
    EXPECT_EQ(board->numberBombFixe, c.mines);
    EXPECT_EQ(board->TotalBomb, c.mines);
    EXPECT_EQ(board->notOpenedCount, c.rows * c.columns);
    EXPECT_EQ(services.bombCounts.back(), c.mines);
    EXPECT_EQ(board->curRunState, GameRunState::Start);
    EXPECT_EQ(CountTags(ElementTag::NotBomb), c.rows * c.columns);
    for (int i = 0; i < c.rows; ++i) {
      for (int j = 0; j < c.columns; ++j) {
        // The first index and _X are the row, the second index and _Y the column; swapping them
        // would leave the grid on a board that is not square.
        ASSERT_EQ(Cell(i, j)->_X, i);
        ASSERT_EQ(Cell(i, j)->_Y, j);
      }
    }
    board->ClickLoad(Cell(c.rows / 2, c.columns / 2));
    EXPECT_EQ(CountTags(ElementTag::Bomb), c.mines);
  }
}

TEST_F(BoardSetupTest, GridGeometryFollowsTheContainerWidth) {
  StartRound(0);
  // Eight columns share 780 units, so a cell is 97.5 wide and the grid 975 tall. The largest zoom
  // brings a cell to the width it would have with six columns: 130 / 97.5, about 1.33.
  const float side = 780.0f / 8;
  EXPECT_FLOAT_EQ(grid->rect().height, side * 10);
  EXPECT_FLOAT_EQ(board->cellMaxScale, (780.0f / 6) / side);
  Tick();  // the layout places the cells row by row from the top left
  const engine::Vector3 first = Cell(0, 0)->transform().localPosition();
  const engine::Vector3 right = Cell(0, 1)->transform().localPosition();
  const engine::Vector3 below = Cell(1, 0)->transform().localPosition();
  EXPECT_FLOAT_EQ(right.x - first.x, side);
  // The y axis points up, so the next row lies at a smaller y.
  EXPECT_FLOAT_EQ(below.y - first.y, -side);
  EXPECT_FLOAT_EQ(Cell(0, 0)->transform().rect().width, side);
}

// The first cell of a round and its neighbours never get a mine: 4 cells in a corner, 6 on an
// edge, 9 inside.
TEST_F(BoardSetupTest, FirstActionKeepsItsBlockFreeOfMines) {
  struct Case {
    int x, y, protectedCells;
  };
  const Case cases[] = {{0, 0, 4}, {9, 7, 4}, {0, 7, 4}, {9, 0, 4}, {0, 3, 6},
                        {5, 0, 6}, {9, 4, 6}, {4, 7, 6}, {5, 4, 9}};
  for (const Case& c : cases) {
    // One lucky draw could leave the block free by chance, so each first cell is tried with 40
    // seeds, on a new round each time.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      engine::Random::InitState(seed);
      StartRound(0);
      board->ClickLoad(Cell(c.x, c.y));
      int protectedSeen = 0;
      for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 8; ++j) {
          if (std::abs(i - c.x) <= 1 && std::abs(j - c.y) <= 1) {
            ++protectedSeen;
            ASSERT_EQ(Cell(i, j)->elementTag, ElementTag::NotBomb)
                << "seed " << seed << " first " << c.x << "," << c.y;
          }
        }
      }
      // Checks the table and the loop themselves: for (0, 3) the block is rows 0 to 1 and columns
      // 2 to 4, which makes 6 cells.
      ASSERT_EQ(protectedSeen, c.protectedCells);
      ASSERT_EQ(CountTags(ElementTag::Bomb), 9);
    }
  }
}

// 300 boards of 9 mines put 2700 mines on 76 cells, about 35 on each, so a cell left out points to
// the placement and not to chance. The seeds are fixed, so the result is the same on each run.
TEST_F(BoardSetupTest, EveryCellOutsideTheBlockCanReceiveAMine) {
  std::set<std::pair<int, int>> mined;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    engine::Random::InitState(seed);
    StartRound(0);
    board->ClickLoad(Cell(0, 0));
    for (const Element* c : board->elementsArray.cells()) {
      if (c->elementTag == ElementTag::Bomb) mined.insert({c->_X, c->_Y});
    }
  }
  // The exact size also shows that none of the 4 protected corner cells was ever mined.
  EXPECT_EQ(mined.size(), 80u - 4u);
}

// The mines are the first draws of the shared generator, a row index and then a column index, that
// fall outside the first cell's block and on no mine yet: the same seed lays the same board.
TEST_F(BoardSetupTest, MinesAreDrawnRowFirstFromTheSharedGenerator) {
  struct Case {
    int difficulty, rows, columns, mines;
    int firstX, firstY;
  };
  for (const Case& c : {Case{0, 10, 8, 9, 0, 0}, Case{1, 19, 14, 30, 9, 6}, Case{3, 35, 26, 230, 34, 3}}) {
    SCOPED_TRACE(c.difficulty);
    for (uint64_t seed : {3u, 11u}) {
      engine::Random::InitState(seed);
      std::set<std::pair<int, int>> expected;
      // The set drops repeats, so a draw that hits an existing mine uses up two numbers and adds
      // nothing. Both numbers are drawn before the position is judged; a placement that skipped
      // the column draw for a bad row would drift out of step.
      while (static_cast<int>(expected.size()) < c.mines) {
        const int x = engine::Random::Range(0, c.rows);
        const int y = engine::Random::Range(0, c.columns);
        if (std::abs(x - c.firstX) > 1 || std::abs(y - c.firstY) > 1) expected.insert({x, y});
      }
      StartRound(c.difficulty);
      // The expected mines were drawn from the same generator, so it has to be seeded again, and
      // only after StartRound, right before the placement under test.
      engine::Random::InitState(seed);
      board->ClickLoad(Cell(c.firstX, c.firstY));
      std::set<std::pair<int, int>> mined;
      for (const Element* cell : board->elementsArray.cells()) {
        if (cell->elementTag == ElementTag::Bomb) mined.insert({cell->_X, cell->_Y});
      }
      EXPECT_EQ(mined, expected) << "seed " << seed;
    }
  }
}

TEST_F(BoardSetupTest, SecondClickLoadInTheSameRoundChangesNothing) {
  StartRound(1);
  board->ClickLoad(Cell(3, 3));
  std::vector<ElementTag> before;
  for (const Element* c : board->elementsArray.cells()) before.push_back(c->elementTag);
  // The second cell lies outside the first one's block; a new placement around it would almost
  // surely move some of the 30 mines.
  board->ClickLoad(Cell(10, 10));
  std::vector<ElementTag> after;
  for (const Element* c : board->elementsArray.cells()) after.push_back(c->elementTag);
  EXPECT_EQ(before, after);
}

TEST_F(BoardSetupTest, CheatShowsEveryMineAsSoonAsItIsPlaced) {
  board->curCheat = Cheat::Cheat;
  StartRound(0);
  // The cheat is set before the round, so it also has to survive ReStart. The dug cell is in its
  // own protected block, so no mine is shown because it was dug.
  Dig(5, 4);
  int shownMines = 0;
  for (const Element* c : board->elementsArray.cells()) {
    if (c->elementTag == ElementTag::Bomb) {
      EXPECT_EQ(c->shownSprite(), "i_bombs_off");
      ++shownMines;
    }
  }
  EXPECT_EQ(shownMines, 9);
}

TEST_F(BoardSetupTest, ReplayReusesTheGridAndAChangeOfSizeRebuildsIt) {
  StartRound(0);
  EXPECT_EQ(CountWidgets(), 80);
  EXPECT_TRUE(pool->poolGrid.empty());
  std::vector<Element*> cells = board->elementsArray.cells();

  StartRound(0);  // same size: the same widgets, reset in place
  EXPECT_EQ(board->elementsArray.cells(), cells);
  EXPECT_EQ(CountWidgets(), 80);
  EXPECT_TRUE(pool->poolGrid.empty());

  board->RefreshGame();
  EXPECT_EQ(board->elementsArray.cells(), cells);

  StartRound(3);  // 80 go back to the pool, 910 are taken: the 80 and 830 new ones
  EXPECT_EQ(board->elementsArray.size(), 910u);
  EXPECT_EQ(CountWidgets(), 910);
  EXPECT_TRUE(pool->poolGrid.empty());
  // All 80 earlier widgets must be among the 910, which shows that they were taken from the pool
  // and not replaced by new ones.
  std::set<Element*> expert(board->elementsArray.cells().begin(), board->elementsArray.cells().end());
  for (Element* old : cells) EXPECT_TRUE(expert.contains(old));

  StartRound(0);  // 910 back, 80 taken: 830 wait in the pool, inactive
  EXPECT_EQ(pool->poolGrid.size(), 830u);
  for (engine::GameObject* idle : pool->poolGrid) {
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_EQ(idle->parent(), &pool->gameObject());
  }
  EXPECT_EQ(CountWidgets(), 910);
}

// Teardown walks the grid from its last cell back to its first, and the pool hands widgets out in
// the order they came back: the next board's first cell is the old board's last.
TEST_F(BoardSetupTest, TeardownReturnsTheCellsLastFirst) {
  StartRound(0);
  std::vector<engine::GameObject*> easy;  // rows outer, columns inner
  for (const Element* c : board->elementsArray.cells()) easy.push_back(&c->gameObject());
  StartRound(3);
  for (size_t k = 0; k < easy.size(); ++k) {
    // The new board is 26 columns wide: k = 30 is cell (1, 4), and it must hold the old widget 80
    // - 1 - 30 = 49.
    const int x = static_cast<int>(k) / 26, y = static_cast<int>(k) % 26;
    EXPECT_EQ(&Cell(x, y)->gameObject(), easy[easy.size() - 1 - k]) << "cell " << x << "," << y;
  }
}

TEST_F(BoardSetupTest, ReplayResetsEveryCellAndTheRoundState) {
  StartRound(0);
  // The dig opens cells and places mines, and the next lines change the clock and the mode, so
  // that each check below has something to undo.
  Dig(5, 4);
  board->curCountDown = 42;
  board->currentOpState = OperationState::MackFlag;
  // Only the difference is checked, since StartRound may already have added to the count.
  const int resetsBefore = services.flagImgResets;
  board->RefreshGame();
  EXPECT_EQ(board->curRunState, GameRunState::Start);
  EXPECT_EQ(board->curCountDown, 0);
  EXPECT_EQ(board->currentOpState, OperationState::ClearBomb);
  EXPECT_FALSE(board->isLoadBomb);
  EXPECT_EQ(board->notOpenedCount, 80);
  EXPECT_EQ(services.flagImgResets, resetsBefore + 1);
  EXPECT_EQ(services.faces.back(), "i_emoji_normal");
  for (const Element* c : board->elementsArray.cells()) {
    EXPECT_EQ(c->elementTag, ElementTag::NotBomb);
    EXPECT_EQ(c->elementState, ElementState::NotOpened);
    EXPECT_EQ(c->shownSprite(), "f_block");
    EXPECT_EQ(c->m_image->color().a, 1.0f);  // opened empty cells were transparent
    EXPECT_EQ(c->detectIndex, 0);
    EXPECT_TRUE(c->bombs.empty());
  }
}

TEST_F(BoardSetupTest, ReplayAfterTheStoredDifficultyChangedBuildsTheRightBoard) {
  StartRound(0);
  // Only the stored value changes here; RefreshGame has to notice that it no longer fits the grid
  // and rebuild it instead of resetting it in place.
  Defines::SetDifficulty(1);
  board->RefreshGame();
  EXPECT_EQ(board->elementsArray.size(), 19u * 14u);
  EXPECT_EQ(board->notOpenedCount, 19 * 14);
}

TEST_F(BoardSetupTest, DifficultyOutsideTheTableKeepsThePreviousBoard) {
  StartRound(9);  // never had a difficulty: 9 × 9 with ratio 0
  EXPECT_EQ(board->elementsArray.size(), 81u);
  EXPECT_EQ(board->NumberOfMine, 0);
  StartRound(2);
  // Row, column and mine count all stay at those of difficulty 2, and a round is still set up with
  // them.
  StartRound(-1);
  EXPECT_EQ(board->row, 27);
  EXPECT_EQ(board->column, 20);
  EXPECT_EQ(board->NumberOfMine, 100);
  EXPECT_EQ(board->elementsArray.size(), 540u);
}

// Four set-ups through ReStart, RefreshGame and InitGame, on preferences that start at 0, must
// give 4: a path that counted twice or not at all would show.
TEST_F(BoardSetupTest, GameTimeGrowsByOnePerSetUpWhicheverPathRan) {
  StartRound(0);
  board->RefreshGame();
  board->InitGame();
  StartRound(1);
  EXPECT_EQ(Defines::GameTime(), 4);
}

TEST_F(BoardSetupTest, SetUpUndoesAPinchZoom) {
  StartRound(0);
  grid->SetLocalScale({2, 2, 1});
  board->RefreshGame();
  EXPECT_EQ(grid->localScale(), engine::Vector3::one());
}

// The preset goes to the stored settings and not to the board. Its text has the columns first,
// "8*11" for 11 rows of 8. Its rows for difficulties 0 and 1 are 11 and 20, while the boards built
// for them have 10 and 19, so the two tables are not interchangeable. A difficulty outside the
// table writes zeros over the values of the case before.
TEST_F(BoardSetupTest, SetRowColumnCopiesTheSettingsPreset) {
  struct Case {
    int difficulty, rows, columns;
    float ratio;
    const char* text;
  };
  const Case cases[] = {{0, 11, 8, 0.115f, "8*11"},   {1, 20, 14, 0.115f, "14*20"},
                        {2, 27, 20, 0.187f, "20*27"}, {3, 35, 26, 0.253f, "26*35"},
                        {4, 0, 0, 0, "0*0"},          {-1, 0, 0, 0, "0*0"}};
  for (const Case& c : cases) {
    Defines::SetDifficulty(c.difficulty);
    board->SetRowColumn();
    EXPECT_EQ(Defines::Row(), c.rows) << c.difficulty;
    EXPECT_EQ(Defines::Column(), c.columns) << c.difficulty;
    EXPECT_FLOAT_EQ(Defines::Bombs(), c.ratio) << c.difficulty;
    EXPECT_EQ(Defines::CellsAndBombs(), c.text) << c.difficulty;
  }
}

TEST_F(BoardSetupTest, MissingCellTemplateLeavesNoHalfBuiltBoard) {
  engine::Resources::Clear();
  // The pool has its own pointer to the template besides the registered one, so both have to go
  // before the round starts.
  pool->cellTemplate = nullptr;
  StartRound(0);
  EXPECT_TRUE(board->elementsArray.empty());
  board->ClickLoad(nullptr);  // nothing to place on, nothing to crash on
  // The flag is set even though no mine could be placed.
  EXPECT_TRUE(board->isLoadBomb);
}

}  // namespace
}  // namespace bombclear::test
