/*
 * Swaps the fixture's handmade cell template for the packaged one and plays a round on it to its
 * end.
 */
#include <gtest/gtest.h>

#include "board/BoardComponents.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

// The packaged "Widget/Item": a cell component whose first child is the button image.
TEST_F(BoardFixture, PackagedCellTemplateBuildsAPlayableBoard) {
  // The fixture's own template goes first, and the loader and the component types are installed
  // before InitPool asks for the template again.
  engine::Resources::Clear();
  engine::TemplateLoader::Install();
  RegisterBoardComponents();
  pool->InitPool();
  ASSERT_NE(pool->cellTemplate, nullptr);
  ASSERT_NE(pool->cellTemplate->GetComponent<Element>(), nullptr);

  StartRound(0);
  ASSERT_EQ(board->elementsArray.size(), 80u);
  for (const Element* cell : board->elementsArray.cells()) {
    ASSERT_TRUE(cell->btn);
    EXPECT_EQ(cell->btn.get(), cell->gameObject().child(0));
    ASSERT_TRUE(cell->m_image);
    EXPECT_EQ(cell->shownSprite(), "f_block");
    EXPECT_EQ(cell->gameObject().name(), "Item");
  }
  // With the only mine in the far corner, one dig opens the other 79 cells and ends the round.
  PlaceMines({{9, 7}});
  Dig(0, 0);
  EXPECT_EQ(board->curRunState, GameRunState::Over);
}

}  // namespace
}  // namespace bombclear::test
