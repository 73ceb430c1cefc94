#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// What a hit test found under a pointer: the top-most raycast target and where it was hit.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Vector2 screenPosition;
};

// One pointer's state as the event system hands it to handlers. Each pointer id has its own, kept
// from press to release (the mouse's for the whole run). Positions are screen pixels with the
// origin at the bottom-left of the window.
struct PointerEventData {
  enum class InputButton { Left, Right, Middle };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;  // since the previous frame
  Vector2 pressPosition;
  Vector2 scrollDelta;  // wheel steps of this frame, for scroll events

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // The object under the pointer that got the enter event, and every object entered on its way up.
  Ref<GameObject> pointerEnter;
  std::vector<Ref<GameObject>> hovered;
  // The object that took the press (the down handler, or the click handler when no down handler).
  Ref<GameObject> pointerPress;
  // The object hit at the press, whatever handled it.
  Ref<GameObject> rawPointerPress;
  // The object that takes the drag events of this press.
  Ref<GameObject> pointerDrag;

  bool eligibleForClick = false;
  // The left button's press became half of a two-button chord (the right button went down with
  // it): the chord has been handed to the mouse-button handlers, and this press's release should
  // do nothing more than end the press.
  bool buttonChord = false;
  bool dragging = false;
  // Whether a drag begins only after the event system's drag threshold; a handler of the potential
  // drag may clear it to get the drag at once (a slider does).
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled time of the last press

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
