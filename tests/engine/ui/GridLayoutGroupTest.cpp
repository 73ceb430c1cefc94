/*
 * Checks where a grid layout places its children: row by row from the top-left corner, with as
 * many columns as the width holds and at least one. MakeGrid builds the grid and records its cells
 * in child order; a test then changes a setting, runs the layout through Tick or Layout, and reads
 * corners back with TopLeft. The layout has to run after the last change, because the expectations
 * describe the placed result. Y points up, so lower rows have negative y.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class GridLayoutGroupTest : public support::EngineFixture {
 protected:
  // A grid `width` wide, its pivot at its top-left corner so that positions read as offsets.
  GridLayoutGroup* MakeGrid(float width, Vector2 cell, int children) {
    GameObject* root = GameObject::Create("Grid");
    root->transform().SetSizeDelta({width, 500});
    root->transform().SetPivot({0, 1});
    // Creation order is child order, which is the order the grid fills in, so cells[i] is the i-th
    // slot.
    for (int i = 0; i < children; ++i) cells.push_back(GameObject::Create("Cell", root));
    auto* grid = root->AddComponent<GridLayoutGroup>();
    grid->SetCellSize(cell);
    return grid;
  }
  // Top-left corner of a cell relative to the grid's top-left corner, in the grid's space.
  static Vector2 TopLeft(const GameObject* cell) {
    const Transform& t = cell->transform();
    const Rect r = t.rect();
    const Vector3 p = t.localPosition();
    // The rect is measured from the cell's own pivot, so adding its left and top edges to the
    // pivot's position gives a corner that does not depend on the pivot.
    return {p.x + r.x, p.y + r.y + r.height};
  }
  std::vector<GameObject*> cells;
};

TEST_F(GridLayoutGroupTest, FillsRowsFromTheTopLeft) {
  MakeGrid(300, {100, 50}, 6);
  Tick();  // lays out in LateUpdate
  const Vector2 expected[6] = {{0, 0}, {100, 0}, {200, 0}, {0, -50}, {100, -50}, {200, -50}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(TopLeft(cells[i]).x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(TopLeft(cells[i]).y, expected[i].y) << i;
    EXPECT_EQ(cells[i]->transform().rect().width, 100);
    EXPECT_EQ(cells[i]->transform().rect().height, 50);
  }
}

TEST_F(GridLayoutGroupTest, ChildPivotDoesNotMoveTheCell) {
  GridLayoutGroup* grid = MakeGrid(300, {100, 50}, 2);
  // With the pivot at its bottom right, the cell's rect runs from x -100 to 0 and y 0 to 50. The
  // layout must put that pivot at (200, -50) for the corner to stay at (100, 0).
  cells[1]->transform().SetPivot({1, 0});
  grid->Layout();
  EXPECT_FLOAT_EQ(TopLeft(cells[1]).x, 100);
  EXPECT_FLOAT_EQ(TopLeft(cells[1]).y, 0);
}

TEST_F(GridLayoutGroupTest, InactiveChildrenAreSkipped) {
  GridLayoutGroup* grid = MakeGrid(300, {100, 50}, 5);
  // Cells 0, 2 and 3 now share the first row and cell 4 opens the second; a skipped child leaves
  // no gap.
  cells[1]->SetActive(false);
  grid->Layout();
  EXPECT_FLOAT_EQ(TopLeft(cells[2]).x, 100);
  EXPECT_FLOAT_EQ(TopLeft(cells[3]).x, 200);
  EXPECT_FLOAT_EQ(TopLeft(cells[4]).x, 0);
  EXPECT_FLOAT_EQ(TopLeft(cells[4]).y, -50);
}

TEST_F(GridLayoutGroupTest, SpacingSeparatesCells) {
  // 320 is exactly three cells of 100 plus two gaps of 10, so spacing must be counted between
  // columns and not after the last one.
  GridLayoutGroup* grid = MakeGrid(320, {100, 50}, 4);
  grid->SetSpacing({10, 5});
  grid->Layout();
  EXPECT_FLOAT_EQ(TopLeft(cells[2]).x, 220);
  EXPECT_FLOAT_EQ(TopLeft(cells[3]).x, 0);
  EXPECT_FLOAT_EQ(TopLeft(cells[3]).y, -55);
}

// Cells of width w / n must give exactly n columns even when w / n is not exact in floating point.
struct FitCase {
  float width;
  int columns;
};

class GridFitTest : public GridLayoutGroupTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(GridFitTest, CellsOfAnExactFractionFillTheRow) {
  const auto [width, n] = GetParam();
  const float cell = width / static_cast<float>(n);
  // One cell more than a row holds: cell n - 1 must still be in the first row and cell n must open
  // the second. For width 100 and n = 3 the cells are about 33.33 wide, and plain truncation of
  // width / cell could yield 2.
  GridLayoutGroup* grid = MakeGrid(width, {cell, cell}, n + 1);
  grid->Layout();
  EXPECT_FLOAT_EQ(TopLeft(cells[0]).y, TopLeft(cells[n - 1]).y) << "last column wrapped";
  EXPECT_LT(TopLeft(cells[n]).y, TopLeft(cells[0]).y) << "one column too many";
  EXPECT_FLOAT_EQ(TopLeft(cells[n]).x, 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, GridFitTest,
                         ::testing::Values(FitCase{100, 3}, FitCase{1, 3}, FitCase{0.7f, 7}, FitCase{1080, 7},
                                           FitCase{1000, 30}, FitCase{719, 9}, FitCase{10, 1},
                                           FitCase{2000, 113}, FitCase{333.3f, 33}));

TEST_F(GridLayoutGroupTest, CellWiderThanTheGridStillGetsAColumn) {
  GridLayoutGroup* grid = MakeGrid(50, {100, 50}, 2);
  grid->Layout();
  EXPECT_FLOAT_EQ(TopLeft(cells[1]).x, 0);
  EXPECT_FLOAT_EQ(TopLeft(cells[1]).y, -50);
}

TEST_F(GridLayoutGroupTest, SlightlyTooNarrowLosesTheColumn) {
  // One unit short of three columns. The leeway that lets an inexact w / n fit must stay too small
  // to let this through, so the third cell wraps.
  GridLayoutGroup* grid = MakeGrid(299, {100, 50}, 3);
  grid->Layout();
  EXPECT_FLOAT_EQ(TopLeft(cells[2]).x, 0);
}

}  // namespace
}  // namespace engine
