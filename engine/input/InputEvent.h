#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class Key { Unknown, Escape, Back, Home, Return, Backspace, Delete, Left, Right, Tab };

// One raw input event, in screen pixels with the origin at the bottom-left of the window.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };
  Type type = Type::PointerMove;
  int pointerId = 0;  // 0 = the mouse / first finger; others are further fingers
  Vector2 position;
  float wheel = 0;  // Wheel: steps, positive away from the player
  Key key = Key::Unknown;
  std::string text;  // Text: UTF-8
};

}  // namespace engine
