// Zooming the board: the mouse wheel scales the scroll content between 1 and the scale at which
// six cells fill the width; a two-finger pinch scales the grid container between 1 and 2.5. The
// desktop's zoom (Ctrl + wheel, + and −) moves the content's scale in steps of a build setting.
#include <algorithm>
#include <cmath>

#include "board/BombClearManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "foundation/storage/BuildSettings.h"

namespace bombclear {

void BombClearManager::ResetContentSize(float value) {
  const float s = std::max(1.0f, std::min(cellMaxScale, value));
  if (contentTransform) contentTransform->SetLocalScale({s, s, contentTransform->localScale().z});
}

float BombClearManager::DesktopZoomStep() {
  constexpr float kDefault = 0.05f;
  const PelPlugin::Data::Json::JTokenRef play = PelPlugin::BuildSettings::Get("DesktopPlay");
  if (play->IsObject()) {
    const PelPlugin::Data::Json::JTokenRef value = play["ZoomStep"];
    const float step = value->IsNumber() ? value->OptFloat(kDefault) : -1;
    if (std::isfinite(step) && step > 0 && step <= 1) return step;
  }
  static bool said = false;  // once a run: the setting does not change
  if (!said)
    engine::Log::Error("build setting DesktopPlay.ZoomStep must be above 0 and at most 1; using 0.05");
  said = true;
  return kDefault;
}

float BombClearManager::ZoomContentBy(float notches) {
  if (!contentTransform) return 1;
  ResetContentSize(contentTransform->localScale().x + notches * DesktopZoomStep());
  return contentTransform->localScale().x;
}

void BombClearManager::ResetZoom() {
  ResetContentSize(1);
  if (!parent) return;
  const float s0 = parent->localScale().x;
  parent->SetLocalScale({1, 1, 1});
  if (s0 != 0) parent->SetLocalPosition(parent->localPosition() * (1 / s0));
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
