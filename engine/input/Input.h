#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the previous frame (zero in the frame it began)
  TouchPhase phase = TouchPhase::Began;
};

// What the player does this frame, as the game reads it. Raw events (from the window or from an
// automation script — the same path) are queued with Feed() and applied at the start of each frame.
//
// Pointer 0 is the mouse (or the first finger): it is touch 0 while its button is down, and its
// position is the mouse position whether down or not. Pointers 1 and up are further fingers and
// exist as touches only while down. Touches are listed in the order they went down; a touch that
// ended is still listed, in phase Ended, in the frame it ended.
//
// A frame shows at most one press change per pointer: when a pointer goes down and up (or up and
// down) in events queued for the same frame, the events from the second change on wait for the next
// frame, so that no press is lost between two frames. Keys have no such rule: a key pressed and
// released between two frames reads as down and up in the same frame.
class Input {
 public:
  static void Feed(const InputEvent& event);
  // Called with every event fed from now on (a recording of the session); empty to stop.
  static void SetFeedListener(std::function<void(const InputEvent&)> listener);
  // Applies the queued events: called by the frame loop before pointer dispatch.
  static void BeginFrame();
  // Forgets every pointer, key and queued event.
  static void Reset();

  // Touches down this frame, those that ended in this frame included; none while a layer holds the
  // input (HoldInput).
  static int touchCount();
  // The touch at `index` in press order; a default touch for an index out of range.
  static Touch GetTouch(int index);
  // The same, whoever holds the input: for the event system, which delivers touches to the layer on
  // top itself (what lies under a covering layer gets none), and for the frame loop.
  static int touchCountPastHold();
  static Touch GetTouchPastHold(int index);
  static Vector2 mousePosition();
  // Buttons as MouseButton numbers them: 0 left, 1 right, 2 middle. Only the left one is touch 0.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // "Mouse ScrollWheel": the wheel's movement this frame in steps (positive away from the player);
  // 0 for any other axis name.
  static float GetAxis(const std::string& axis);
  // Back is also read as Escape: the back key of a phone is the game's escape key.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // Pressed this frame, or sent again this frame by the keyboard's auto-repeat while held down: what
  // keys that move something step by step read (a cursor, a caret). Keys that act once (dig, flag,
  // confirm) read GetKeyDown, so holding them acts once.
  static bool GetKeyRepeat(Key key);
  // Whether this frame applied any pointer event (a move, press or release of a finger or of a
  // mouse button, or a wheel turn): what hides the keyboard's marks.
  static bool pointerEventThisFrame();
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& inputString();

  // A layer that covers the whole game (an advertisement) holds the input while it shows: the
  // game then reads no key, no typed text, no wheel movement and no touch, so nothing under the
  // layer acts on them (the board's pinch reads touches itself); the holder reads the keys with
  // the reads below that name it, and is tapped through the event system. One holder at a time: a
  // second one takes over, and a release by anyone but the holder changes nothing.
  static void HoldInput(const void* holder);
  static void ReleaseInput(const void* holder);
  static bool InputHeld();
  static bool GetKeyDown(Key key, const void* reader);
  static bool GetKeyUp(Key key, const void* reader);
};

}  // namespace engine
