/*
 * Recomputes every cell position from scratch on each pass, keeping no state between passes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void GridLayoutGroup::Layout() {
  const Rect area = transform().rect();
  // The last column has no gap after it, so the width gets one extra spacing: width 320, cells 100
  // and spacing 10 give 330 / 110 = 3 columns.
  const float stepX = cellSize_.x + spacing_.x;
  const float stepY = cellSize_.y + spacing_.y;
  // A small tolerance keeps w / n-sized cells from losing the last column to rounding.
  int columns = stepX > 0 ? static_cast<int>(std::floor((area.width + spacing_.x) / stepX + 1e-3f)) : 1;
  // At least one, since the index is divided by it below.
  columns = std::max(columns, 1);

  int index = 0;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    Transform& t = child->transform();
    const int column = index % columns;
    const int row = index / columns;
    ++index;
    t.SetAnchors({0, 1}, {0, 1});
    t.SetSizeDelta(cellSize_);
    const Vector2 pivot = t.pivot();
    t.SetAnchoredPosition(
        {column * stepX + cellSize_.x * pivot.x, -(row * stepY + cellSize_.y * (1 - pivot.y))});
  }
}

}  // namespace engine
