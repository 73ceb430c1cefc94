#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns the frame's pointers into events on the UI. The current event system (the first one
// enabled) owns the Input step of the frame: it applies the queued input (Input::BeginFrame) and
// then dispatches, so a scene without an event system reads no input.
//
// Each frame, for the mouse (pointer 0) and then for every further finger:
// - hit test: the top-most raycast target under the pointer, trying graphics in reverse draw
//   order, among the graphics of canvases that carry a GraphicRaycaster, skipping those under a
//   CanvasGroup whose blocksRaycasts is off;
// - on a press: enter (if the pointer was not over it yet), pointer down to the first object from
//   the hit upwards with a down handler (the press target; without one, the click handler's object
//   is the press target), then potential drag to the drag target (the first object upwards with a
//   drag handler);
// - on a move while pressed: begin drag once the pointer is pixelDragThreshold pixels from where it
//   was pressed (at once when a potential-drag handler cleared useDragThreshold), then drag on each
//   move; when the drag target is not the press target, the press target gets its pointer up when
//   the drag begins and no click follows;
// - on a release: a final drag for the last movement, pointer up to the press target, click when
//   the release is over the press target's click handler and no drag happened, end drag, and for a
//   finger exit from everything it entered;
// - hover: enter and exit on every object between the one left and the one entered, below their
//   common ancestor; the mouse keeps hovering after a release, a finger does not;
// - the other mouse buttons: see IMouseButtonHandler; a chord of the left and right buttons marks
//   the left press (buttonChord) and takes its click away;
// - scroll: the wheel's steps of this frame go to the first scroll handler above the object under
//   the mouse.
// A press also moves the selection away from the selected object unless the press lands on it.
// After the pointers, the keyboard focus (Tab, Return) takes its turn.
class EventSystem : public ComponentOf<EventSystem> {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other)
      : ComponentOf(other), pixelDragThreshold_(other.pixelDragThreshold_) {}

  static EventSystem* current();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the selected object, then selects `object` (null selects nothing).
  void SetSelectedGameObject(GameObject* object);

  // The top-most raycast target under `screenPoint`; an empty result when there is none.
  static RaycastResult Raycast(Vector2 screenPoint);
  // Whether the pointer is over a raycast target (as of the last dispatch).
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // The state of a tracked pointer; null when it is not tracked (a finger that is not down).
  const PointerEventData* pointerData(int pointerId) const;

  // `screenPoint` in the own space of `rect` (its pivot at the origin), through the canvas above it;
  // without a canvas, screen pixels are taken as world units.
  static Vector2 ScreenToLocal(const Transform& rect, Vector2 screenPoint);

  // One frame of dispatch; the frame hook calls it after applying the input.
  void Process();

  KeyboardFocus& keyboardFocus() { return keyboardFocus_; }

  // The first object from `object` upwards with an active, enabled component implementing H.
  template <typename H>
  static GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->parent()) {
      if (HasHandler<H>(*o)) return o;
    }
    return nullptr;
  }
  template <typename H>
  static bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components()) {
      if (dynamic_cast<H*>(c.get()) != nullptr && c->isActiveAndEnabled()) return true;
    }
    return false;
  }
  // Calls `call` on every active, enabled component of `target` implementing H. A handler may
  // destroy objects or disable the others; those are then skipped.
  template <typename H, typename F>
  static bool Execute(GameObject* target, F&& call) {
    if (target == nullptr) return false;
    std::vector<std::shared_ptr<Component>> handlers;
    for (const auto& c : target->components()) {
      if (dynamic_cast<H*>(c.get()) != nullptr && c->isActiveAndEnabled()) handlers.push_back(c);
    }
    for (const auto& c : handlers) {
      if (c->isActiveAndEnabled()) call(*dynamic_cast<H*>(c.get()));
    }
    return !handlers.empty();
  }
  // Execute on GetEventHandler<H>(object); returns the object that took it.
  template <typename H, typename F>
  static GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
    GameObject* handler = GetEventHandler<H>(object);
    Execute<H>(handler, std::forward<F>(call));
    return handler;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released, bool isMouse);
  void Press(PointerEventData& data, GameObject* over);
  void Release(PointerEventData& data, GameObject* over, bool isMouse);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void ExitAll(PointerEventData& data);
  void DeselectIfSelectionChanged(GameObject* pressed);
  void ProcessMouseButtons();
  void StartButtonPress(PointerEventData::InputButton button, bool chord);

  int pixelDragThreshold_ = 10;
  std::map<int, PointerEventData> pointers_;
  // The press of the right or middle button (or of the chord) under way, if any.
  struct ButtonPress {
    bool active = false;
    bool chord = false;
    PointerEventData data;
  } buttonPress_;
  Ref<GameObject> selected_;
  KeyboardFocus keyboardFocus_;
  bool selecting_ = false;
  bool hooked_ = false;
  Frame::HookId hook_ = 0;
};

}  // namespace engine
