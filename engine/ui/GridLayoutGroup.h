#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Places the active children of its object in a grid, row by row from the top left, each child
// cellSize big, spacing apart; as many columns as fit the object's width. It lays them out every
// late update, so children added during a frame are in place before it is drawn.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup> {
 public:
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size) { cellSize_ = size; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }

  void Layout();

 protected:
  void LateUpdate() override { Layout(); }

 private:
  Vector2 cellSize_{100, 100};
  Vector2 spacing_{0, 0};
};

}  // namespace engine
