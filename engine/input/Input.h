#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// What the player does this frame, as the game reads it. Raw events (from the window or from an
// automation script — the same path) are queued with Feed() and applied at the start of each frame.
// The mouse is touch 0 while its left button is down; SDL finger events are real touches.
class Input {
 public:
  static void Feed(const InputEvent& event);
  // Applies the queued events: called by the frame loop before pointer dispatch.
  static void BeginFrame();
  static void Reset();

  static int touchCount();
  static Touch GetTouch(int index);
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // "Mouse ScrollWheel": the wheel's movement this frame (positive away from the player).
  static float GetAxis(const std::string& axis);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& inputString();
};

}  // namespace engine
