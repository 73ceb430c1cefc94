// Zooming the board: the mouse wheel scales the scroll content between 1 and the scale at which
// six cells fill the width; a two-finger pinch scales the grid container between 1 and 2.5.
#include <algorithm>
#include <cmath>

#include "board/BombClearManager.h"
#include "engine/input/Input.h"

namespace bombclear {

void BombClearManager::ResetContentSize(float value) {
  const float s = std::max(1.0f, std::min(cellMaxScale, value));
  if (contentTransform) contentTransform->SetLocalScale({s, s, contentTransform->localScale().z});
}

void BombClearManager::PinchZoom() {
  using engine::Input;
  using engine::TouchPhase;
  if (isShrink && Input::touchCount() == 0) isShrink = false;
  if (Input::touchCount() != 2) return;
  isShrink = true;
  const engine::Touch first = Input::GetTouch(0);
  const engine::Touch second = Input::GetTouch(1);
  const float dx = std::abs(first.position.x - second.position.x);
  const float dy = std::abs(first.position.y - second.position.y);
  const bool began = first.phase == TouchPhase::Began || second.phase == TouchPhase::Began;
  const bool bothMoved = first.phase == TouchPhase::Moved && second.phase == TouchPhase::Moved;
  if (!began && bothMoved && parent) {
    const float s0 = parent->localScale().x;
    const float width = parent->rect().width;
    float s = width > 0 ? (dx + dy - preX - preY) / (width * 0.5f) + s0 : s0;
    s = std::clamp(s, 1.0f, 2.5f);
    parent->SetLocalScale({s, s, 1});
    if (s0 != 0) parent->SetLocalPosition(parent->localPosition() * (s / s0));
  }
  preX = dx;
  preY = dy;
}

}  // namespace bombclear
