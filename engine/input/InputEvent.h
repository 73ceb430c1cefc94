#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// The keys the game reads. Letters and digits are the keys of the main block (the keypad's digits
// read as the same); Plus is the key that types "+" (also "=" and the keypad's), Minus the "-" key.
enum class Key {
  Unknown,
  Escape,
  Back,
  Home,
  Return,
  Backspace,
  Delete,
  Left,
  Right,
  Tab,
  Up,
  Down,
  Space,
  Plus,
  Minus,
  Control,
  Shift,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count  // not a key: the number of them
};

// The mouse's buttons, as InputEvent::button numbers them.
enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// One raw input event, in screen pixels with the origin at the bottom-left of the window.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text
  };  // pointer events first
  Type type = Type::PointerMove;
  int pointerId = 0;  // 0 = the mouse / first finger; others are further fingers
  // PointerDown / PointerUp of pointer 0: which mouse button. Only the left one (and a finger) makes
  // pointer 0 a touch; the others are buttons and nothing more.
  MouseButton button = MouseButton::Left;
  Vector2 position;
  float wheel = 0;  // Wheel: steps, positive away from the player
  Key key = Key::Unknown;
  bool repeat = false;  // KeyDown: sent again by a key held down (the keyboard's auto-repeat)
  std::string text;     // Text: UTF-8
};

}  // namespace engine
