// The board in a scroll view 1040 wide and 1340 tall, its grid container made 1000 wide.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/ScrollRect.h"
#include "tests/board/BoardFixture.h"

namespace bombclear::test {
namespace {

using engine::InputEvent;

class BoardViewTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    engine::GameObject* view = engine::GameObject::Create("View", &content->parentTransform()->gameObject());
    view->transform().SetSizeDelta({1040, 1340});
    view->AddComponent<engine::ScrollRect>()->SetContent(content);
    content->gameObject().SetParent(view);
    grid->SetSizeDelta({1000, 100});
    board->scrollView = view;
  }
  // Two fingers spread from 100 to `distance` pixels apart; the frames run the pinch and the view.
  void PinchTo(float distance) {
    Finger(InputEvent::Type::PointerDown, 0, {450, 600});
    Finger(InputEvent::Type::PointerDown, 1, {550, 600});
    Tick();
    for (int id : {0, 1}) {
      InputEvent move;
      move.type = InputEvent::Type::PointerMove;
      move.pointerId = id;
      move.position = {500 + (id == 0 ? -1 : 1) * distance / 2, 600};
      engine::Input::Feed(move);
    }
    engine::Input::BeginFrame();
    Tick();
    Finger(InputEvent::Type::PointerUp, 0, {0, 0});
    Finger(InputEvent::Type::PointerUp, 1, {0, 0});
    engine::Input::BeginFrame();
    Tick();
  }
};

// The grid is no wider than lets the round-end zoom (1.2 times) show it and its 16-unit frame in
// the view: 1040 / 1.2 − 32 across; down, for this board of 10 rows of 8, (height / 1.2 − 32) ×
// 8 / 10 (a view shorter than the board is tall). A grid already narrower keeps its width.
TEST_F(BoardViewTest, GridLeavesRoomForTheRoundEndZoom) {
  struct Case {
    float viewWidth, viewHeight, gridWidth;
  };
  for (const Case& c :
       {Case{1040, 1340, 1040 / 1.2f - 32}, Case{2000, 2000, 1000}, Case{600, 1340, 600 / 1.2f - 32},
        Case{2000, 1340, (1340 / 1.2f - 32) * 0.8f}, Case{1040, 1000, (1000 / 1.2f - 32) * 0.8f}}) {
    SCOPED_TRACE(std::to_string(c.viewWidth) + " x " + std::to_string(c.viewHeight));
    board->scrollView->transform().SetSizeDelta({c.viewWidth, c.viewHeight});
    StartRound(3);
    StartRound(0);  // a new size: the grid is built again
    EXPECT_NEAR(grid->rect().width, c.gridWidth, 1e-3);
    EXPECT_NEAR(grid->rect().height, c.gridWidth / 8 * 10, 1e-3);
    EXPECT_NEAR(board->cellMaxScale, 8.0f / 6, 1e-5);
  }
}

// The scroll content spans the grid as drawn, zoomed and moved by the pinch, with its frame: the
// scroll view pans over all of it.
TEST_F(BoardViewTest, ContentFollowsTheZoomedGrid) {
  StartRound(0);
  Tick();
  const float w = 1040 / 1.2f - 32, h = w / 8 * 10;
  EXPECT_NEAR(content->rect().width, w + 32, 1e-2);
  EXPECT_NEAR(content->rect().height, h + 32, 1e-2);

  grid->SetLocalPosition({40, -30, 0});
  PinchTo(100 + w);  // half the width twice over: from scale 1 to the largest, 2.5
  ASSERT_FLOAT_EQ(grid->localScale().x, 2.5f);
  ASSERT_NEAR(grid->localPosition().x, 100, 1e-3);
  EXPECT_NEAR(content->rect().width, 2 * (100 + 2.5f * (w / 2 + 16)), 1e-2);
  EXPECT_NEAR(content->rect().height, 2 * (75 + 2.5f * (h / 2 + 16)), 1e-2);

  board->RefreshGame();  // the next round starts unzoomed
  Tick();
  EXPECT_NEAR(content->rect().width, 2 * (100 + w / 2 + 16), 1e-2);
  EXPECT_NEAR(content->rect().height, 2 * (75 + h / 2 + 16), 1e-2);
}

}  // namespace
}  // namespace bombclear::test
