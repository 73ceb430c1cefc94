#pragma once

#include "board/BombClearManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace bombclear {

// The board's background panel: a sibling drawn before the grid container that follows it, so the
// panel frames the grid with a margin whatever its size (set at each new round), position and zoom.
class BoardBackdrop : public engine::ComponentOf<BoardBackdrop> {
 public:
  void SetGrid(engine::Transform* grid) { grid_ = grid; }
  void SetMargin(float margin) { margin_ = margin; }
  // Matches the grid now.
  void Follow();

 protected:
  void LateUpdate() override { Follow(); }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Ref<engine::Transform> grid_;
  float margin_ = BombClearManager::kFrameMargin;  // the room the board keeps for the frame
};

}  // namespace bombclear
