#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"

namespace bombclear {

// The engine's event trigger with one delegate slot per kind of pointer event on top: the
// trigger's own handling of an event runs first, then its slot. Every delegate takes (this
// listener's object, the event data); an empty slot ignores its event. The mouse's other buttons
// (right, middle, and the two-button chord) have slots of their own, OnButtonDown and OnButtonUp.
class EventTriggerListener : public engine::ComponentOf<EventTriggerListener, engine::EventTrigger>,
                             public engine::IMouseButtonHandler {
 public:
  using Delegate = std::function<void(engine::GameObject&, engine::PointerEventData&)>;

  std::function<void(engine::GameObject&)> OnClick;
  Delegate OnUp, OnDown, OnExit, OnEnter, OnDrg, OnIPDrag, OnBegDrag, OnEnDrag, OnScrollEvent;
  Delegate OnButtonDown, OnButtonUp;

  // The listener on `object`, added if there is none.
  static EventTriggerListener* Get(engine::GameObject& object);

  void OnPointerClick(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override {
    EventTrigger::OnPointerUp(e);
    Forward(OnUp, e);
  }
  void OnPointerDown(engine::PointerEventData& e) override {
    EventTrigger::OnPointerDown(e);
    Forward(OnDown, e);
  }
  void OnPointerExit(engine::PointerEventData& e) override {
    EventTrigger::OnPointerExit(e);
    Forward(OnExit, e);
  }
  void OnPointerEnter(engine::PointerEventData& e) override {
    EventTrigger::OnPointerEnter(e);
    Forward(OnEnter, e);
  }
  void OnDrag(engine::PointerEventData& e) override {
    EventTrigger::OnDrag(e);
    Forward(OnDrg, e);
  }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override {
    EventTrigger::OnInitializePotentialDrag(e);
    Forward(OnIPDrag, e);
  }
  void OnBeginDrag(engine::PointerEventData& e) override {
    EventTrigger::OnBeginDrag(e);
    Forward(OnBegDrag, e);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    EventTrigger::OnEndDrag(e);
    Forward(OnEnDrag, e);
  }
  void OnScroll(engine::PointerEventData& e) override {
    EventTrigger::OnScroll(e);
    Forward(OnScrollEvent, e);
  }
  void OnMouseButtonDown(engine::PointerEventData& e) override { Forward(OnButtonDown, e); }
  void OnMouseButtonUp(engine::PointerEventData& e) override { Forward(OnButtonUp, e); }

 private:
  void Forward(const Delegate& slot, engine::PointerEventData& e) {
    if (slot) slot(gameObject(), e);
  }
};

}  // namespace bombclear
