/*
 * Turns queued raw events into a per-frame snapshot of touches, buttons, keys, wheel and text.
 * Feed only queues; BeginFrame clears what belongs to the last frame, applies events through Apply
 * until one has to wait, then works out touch movement. The getters read that snapshot, so their
 * answers change at BeginFrame or Reset and not when an event is fed. The holder lives apart from
 * the snapshot and filters the reads of keys, text, wheel and touches, while events go on being
 * applied underneath.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>

namespace engine {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
constexpr size_t kButtonCount = 3;

struct TouchRecord {
  Touch touch;
  Vector2 frameStart;  // position at the end of the previous frame
};

// held lasts across frames, while down, up and repeated are cleared by each BeginFrame. A key
// pressed and released within one frame ends with down and up both set and held false.
struct KeyState {
  bool held = false, down = false, up = false;
  bool repeated = false;  // pressed or auto-repeated this frame (keys only)
};

// The right and middle buttons: pointer 0 carries only the left one. Each counts as its own
// pointer for the one-press-change-per-frame rule, under these ids.
int ButtonPointerKey(MouseButton button) {
  // Right becomes -1 and Middle -2, which keeps them apart from pointer 0 and the fingers numbered
  // from 1.
  return -static_cast<int>(button);
}

struct State {
  std::deque<InputEvent> queue;
  std::vector<TouchRecord> touches;  // press order
  Vector2 mouse;
  std::array<KeyState, kButtonCount> buttons{};  // by MouseButton
  float wheel = 0;
  std::array<KeyState, kKeyCount> keys{};
  std::string text;
  bool pointerEvent = false;
  std::function<void(const InputEvent&)> listener;
};

State& S() {
  static State state;
  return state;
}

// Who holds the input (Input::HoldInput); not part of the input state, so Reset keeps it.
const void*& Holder() {
  static const void* holder = nullptr;
  return holder;
}

// The key's state as `reader` sees it: nothing while someone else holds the keyboard.
const KeyState* KeyFor(Key key, const void* reader) {
  // The game's ordinary reads pass a null reader, so they are refused as soon as there is a
  // holder. With no holder, every reader gets through.
  if (Holder() != nullptr && Holder() != reader) return nullptr;
  const auto index = static_cast<size_t>(key);
  return index < kKeyCount ? &S().keys[index] : nullptr;
}

TouchRecord* FindTouch(int id) {
  for (TouchRecord& r : S().touches) {
    if (r.touch.fingerId == id) return &r;
  }
  return nullptr;
}

bool IsOver(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

KeyState* KeyOf(Key key) {
  const auto index = static_cast<size_t>(key);
  return index < kKeyCount ? &S().keys[index] : nullptr;
}

void PressKey(Key key, bool down, bool repeat) {
  KeyState* k = KeyOf(key);
  if (k == nullptr) return;
  // Repeats are handled before presses so that they set only repeated, never down; code that acts
  // once per press is not triggered again by a held key.
  if (down && repeat) {
    // Only a key seen going down repeats: a repeat is never taken for a press.
    if (k->held) k->repeated = true;
  } else if (down && !k->held) {
    k->held = true;
    k->down = true;
    k->repeated = true;
  } else if (!down && k->held) {
    k->held = false;
    k->up = true;
  }
}

void Move(int id, Vector2 position) {
  if (id == 0) S().mouse = position;
  // An ended touch stays listed until the next BeginFrame, and a later move in the same frame must
  // not shift the point where it was released. The mouse position still follows.
  if (TouchRecord* r = FindTouch(id); r != nullptr && !IsOver(r->touch.phase)) r->touch.position = position;
}

void PressButton(KeyState& b, bool down) {
  if (down && !b.held) {
    b.held = b.down = true;
  } else if (!down && b.held) {
    b.held = false;
    b.up = true;
  }
}

// Applies one event; returns false, applying nothing, when it is a second press change of a pointer
// this frame.
bool Apply(const InputEvent& e, std::vector<int>& changed) {
  State& s = S();
  const bool pressChange = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerUp;
  const bool otherButton = pressChange && e.pointerId == 0 && e.button != MouseButton::Left;
  const int changeKey = otherButton ? ButtonPointerKey(e.button) : e.pointerId;
  // This test comes before any change to the state, because a refused event stays at the front of
  // the queue and is applied in full next frame.
  if (pressChange && std::find(changed.begin(), changed.end(), changeKey) != changed.end()) return false;
  // Relies on the order of InputEvent::Type: the pointer types and Wheel come before the key and
  // text types. A new type placed before Wheel would count as a pointer event.
  if (e.type <= InputEvent::Type::Wheel) s.pointerEvent = true;

  if (otherButton) {
    s.mouse = e.position;
    // A button number beyond the array changes no button, but the event still counts as applied
    // and leaves the queue.
    if (const auto index = static_cast<size_t>(e.button); index < kButtonCount) {
      PressButton(s.buttons[index], e.type == InputEvent::Type::PointerDown);
      changed.push_back(changeKey);
    }
    return true;
  }
  switch (e.type) {
    case InputEvent::Type::PointerDown: {
      // A touch that ended this frame would have made this a second change; so any touch found
      // is down, and a repeated down only moves it.
      if (FindTouch(e.pointerId) != nullptr) {
        Move(e.pointerId, e.position);
        break;
      }
      s.touches.push_back({{e.pointerId, e.position, {}, TouchPhase::Began}, e.position});
      if (e.pointerId == 0) {
        s.mouse = e.position;
        PressButton(s.buttons[0], true);
      }
      changed.push_back(e.pointerId);
      break;
    }
    case InputEvent::Type::PointerMove:
      Move(e.pointerId, e.position);
      break;
    case InputEvent::Type::PointerUp: {
      TouchRecord* r = FindTouch(e.pointerId);
      // Nothing is added to changed here, so a stray up does not hold back a real press of the
      // same pointer in this frame.
      if (r == nullptr || IsOver(r->touch.phase)) break;  // an up without a down
      r->touch.position = e.position;
      r->touch.phase = TouchPhase::Ended;
      if (e.pointerId == 0) {
        s.mouse = e.position;
        PressButton(s.buttons[0], false);
      }
      changed.push_back(e.pointerId);
      break;
    }
    case InputEvent::Type::Wheel:
      s.wheel += e.wheel;
      break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      const bool down = e.type == InputEvent::Type::KeyDown;
      PressKey(e.key, down, e.repeat);
      if (e.key == Key::Back) PressKey(Key::Escape, down, e.repeat);
      break;
    }
    case InputEvent::Type::Text:
      s.text += e.text;
      break;
  }
  return true;
}

}  // namespace

void Input::Feed(const InputEvent& event) {
  // The listener hears events in the order they are fed, even those that Apply later puts off to
  // another frame.
  if (S().listener) S().listener(event);
  S().queue.push_back(event);
}

void Input::SetFeedListener(std::function<void(const InputEvent&)> listener) {
  S().listener = std::move(listener);
}

void Input::BeginFrame() {
  State& s = S();
  // Ended touches are dropped here, not when the up is applied, so that the game can see the Ended
  // phase for one whole frame.
  std::erase_if(s.touches, [](const TouchRecord& r) { return IsOver(r.touch.phase); });
  for (TouchRecord& r : s.touches) {
    // Must be saved before the queue is applied, since the movement below is measured from it.
    r.frameStart = r.touch.position;
    r.touch.phase = TouchPhase::Stationary;
  }
  for (KeyState& b : s.buttons) b.down = b.up = false;
  s.wheel = 0;
  for (KeyState& k : s.keys) k.down = k.up = k.repeated = false;
  s.text.clear();
  s.pointerEvent = false;

  // Starts empty each frame. If down, up, down of pointer 0 are queued together, this frame takes
  // the first down, the next the up and the third the last down. Events behind a waiting one wait
  // too, whatever their type, which keeps the order they were fed in.
  std::vector<int> changed;
  while (!s.queue.empty() && Apply(s.queue.front(), changed)) s.queue.pop_front();

  for (TouchRecord& r : s.touches) {
    Touch& t = r.touch;
    if (t.phase == TouchPhase::Began) {
      t.deltaPosition = {};
      continue;
    }
    t.deltaPosition = t.position - r.frameStart;
    // Compares only the start and end of the frame, so a finger that moves away and comes back
    // within it stays Stationary. An Ended touch keeps its phase but still gets its last movement.
    if (t.phase == TouchPhase::Stationary && !(t.deltaPosition == Vector2{})) t.phase = TouchPhase::Moved;
  }
}

void Input::Reset() {
  auto listener = std::move(S().listener);  // a recording goes on
  S() = State{};
  S().listener = std::move(listener);
}

int Input::touchCount() {
  return Holder() == nullptr ? touchCountPastHold() : 0;
}

Touch Input::GetTouch(int index) {
  return Holder() == nullptr ? GetTouchPastHold(index) : Touch{};
}

int Input::touchCountPastHold() {
  return static_cast<int>(S().touches.size());
}

Touch Input::GetTouchPastHold(int index) {
  const auto& touches = S().touches;
  // Also covers a caller whose index was taken from an earlier frame, when more touches were
  // listed.
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<size_t>(index)].touch;
}

Vector2 Input::mousePosition() {
  return S().mouse;
}

namespace {
const KeyState* ButtonOf(int button) {
  return button >= 0 && button < static_cast<int>(kButtonCount) ? &S().buttons[static_cast<size_t>(button)]
                                                                : nullptr;
}
}  // namespace

bool Input::GetMouseButton(int button) {
  const KeyState* b = ButtonOf(button);
  return b != nullptr && b->held;
}
bool Input::GetMouseButtonDown(int button) {
  const KeyState* b = ButtonOf(button);
  return b != nullptr && b->down;
}
bool Input::GetMouseButtonUp(int button) {
  const KeyState* b = ButtonOf(button);
  return b != nullptr && b->up;
}

float Input::GetAxis(const std::string& axis) {
  return axis == "Mouse ScrollWheel" && Holder() == nullptr ? S().wheel : 0;
}

bool Input::GetKey(Key key) {
  const KeyState* k = KeyFor(key, nullptr);
  return k != nullptr && k->held;
}
bool Input::GetKeyDown(Key key) {
  return GetKeyDown(key, nullptr);
}
bool Input::GetKeyUp(Key key) {
  return GetKeyUp(key, nullptr);
}
bool Input::GetKeyRepeat(Key key) {
  const KeyState* k = KeyFor(key, nullptr);
  return k != nullptr && k->repeated;
}
bool Input::GetKeyDown(Key key, const void* reader) {
  const KeyState* k = KeyFor(key, reader);
  return k != nullptr && k->down;
}
bool Input::GetKeyUp(Key key, const void* reader) {
  const KeyState* k = KeyFor(key, reader);
  return k != nullptr && k->up;
}

bool Input::pointerEventThisFrame() {
  return S().pointerEvent;
}

const std::string& Input::inputString() {
  // A reference is returned, so the empty answer needs a string that outlives the call. The text
  // itself is cleared by the next BeginFrame; a caller that needs it longer must copy it.
  static const std::string none;
  return Holder() == nullptr ? S().text : none;
}

void Input::HoldInput(const void* holder) {
  Holder() = holder;
}
void Input::ReleaseInput(const void* holder) {
  // A former holder that releases late must not end the hold of the one that took over from it.
  if (Holder() == holder) Holder() = nullptr;
}
bool Input::InputHeld() {
  return Holder() != nullptr;
}

}  // namespace engine
