// How the board sits in its scroll view: the grid leaves room for the round-end zoom, and the scroll
// content grows and shrinks with the grid, so a zoomed board can be panned to every cell.
#include <algorithm>
#include <cmath>

#include "board/BombClearManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"

namespace bombclear {

void BombClearManager::FitGridToView() {
  engine::Transform* grid = parent.get();
  engine::ScrollRect* view = scrollView ? scrollView->GetComponent<engine::ScrollRect>() : nullptr;
  if (grid == nullptr || view == nullptr) return;
  if (gridDesignWidth_ <= 0) gridDesignWidth_ = grid->rect().width;
  // At the height of the round-end zoom the grid and its frame just fit the view, across and,
  // for a board of more rows than columns in a view shorter than the screen, down as well (the
  // grid's height follows its width in the proportion of its rows to its columns).
  const engine::Rect shown = view->viewRect().rect();
  float room = shown.width / kRoundEndZoom - 2 * kFrameMargin;
  if (row > 0 && column > 0) {
    const float down = (shown.height / kRoundEndZoom - 2 * kFrameMargin) * static_cast<float>(column) /
                       static_cast<float>(row);
    room = std::min(room, down);
  }
  const float width = std::max(0.0f, std::min(gridDesignWidth_, room));
  if (width != grid->rect().width) grid->SetSizeWithCurrentAnchors(0, width);
}

void BombClearManager::FitContentToGrid() {
  engine::Transform* grid = parent.get();
  engine::Transform* content = contentTransform.get();
  if (grid == nullptr || content == nullptr || grid->parentTransform() != content) return;
  const engine::Rect r = grid->rect();
  const engine::Vector3 scale = grid->localScale();
  const engine::Vector3 at = grid->localPosition();  // the grid's pivot, from the content's pivot
  const engine::Vector2 pivot = content->pivot();
  const engine::Rect now = content->rect();
  const struct {
    float at, scale, min, max, pivot, size;
  } axes[2] = {
      {at.x, std::fabs(scale.x), r.x, r.x + r.width, pivot.x, now.width},
      {at.y, std::fabs(scale.y), r.y, r.y + r.height, pivot.y, now.height},
  };
  for (int axis = 0; axis < 2; ++axis) {
    const auto& a = axes[axis];
    // Where the framed grid reaches, drawn at its zoom, from the content's pivot.
    const float low = a.at + a.scale * (a.min - kFrameMargin);
    const float high = a.at + a.scale * (a.max + kFrameMargin);
    // The content spans pivot × size below its pivot and (1 − pivot) × size above it.
    const float size =
        std::max(a.pivot > 0 ? -low / a.pivot : 0.0f, a.pivot < 1 ? high / (1 - a.pivot) : 0.0f);
    if (std::fabs(size - a.size) > 0.01f) content->SetSizeWithCurrentAnchors(axis, size);
  }
}

}  // namespace bombclear
