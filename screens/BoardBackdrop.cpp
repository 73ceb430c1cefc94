#include "screens/BoardBackdrop.h"

#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"

namespace bombclear {

void BoardBackdrop::Follow() {
  engine::Transform* grid = grid_.get();
  if (grid == nullptr) return;
  engine::Transform& self = transform();
  const engine::Rect r = grid->rect();
  const engine::Vector3 scale = grid->localScale();
  // The margin is in the grid's own units, so the frame keeps its look when the board is zoomed.
  self.SetAnchors(grid->anchorMin(), grid->anchorMax());
  self.SetPivot(grid->pivot());
  self.SetLocalScale(scale);
  self.SetLocalRotation(grid->localRotation());
  self.SetSizeWithCurrentAnchors(0, r.width + 2 * margin_);
  self.SetSizeWithCurrentAnchors(1, r.height + 2 * margin_);
  // Same pivot point, shifted so the grid sits in the middle of the frame.
  const engine::Vector2 pivot = grid->pivot();
  const engine::Vector3 at = grid->localPosition();
  self.SetLocalPosition(
      {at.x + (2 * pivot.x - 1) * margin_ * scale.x, at.y + (2 * pivot.y - 1) * margin_ * scale.y, at.z});
}

void BoardBackdrop::RemapReferences(const engine::CloneMap& map) {
  grid_ = engine::Remap(grid_, map);
}

}  // namespace bombclear
