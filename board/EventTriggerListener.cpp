/*
 * Hands out one listener per object, so a slot assigned through a second Get replaces the delegate
 * set through the first.
 */
#include "board/EventTriggerListener.h"

namespace bombclear {

EventTriggerListener* EventTriggerListener::Get(engine::GameObject& object) {
  if (auto* listener = object.GetComponent<EventTriggerListener>()) return listener;
  return object.AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData& e) {
  EventTrigger::OnPointerClick(e);
  if (OnClick) OnClick(gameObject());
}

}  // namespace bombclear
