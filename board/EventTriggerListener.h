#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace bombclear {

// Receives the pointer events of its object and forwards each kind to one delegate slot. Every
// delegate takes (this listener's object, the event data); an empty slot ignores its event.
class EventTriggerListener : public engine::ComponentOf<EventTriggerListener>,
                             public engine::IPointerClickHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IDragHandler,
                             public engine::IInitializePotentialDragHandler,
                             public engine::IBeginDragHandler,
                             public engine::IEndDragHandler,
                             public engine::IScrollHandler {
 public:
  using Delegate = std::function<void(engine::GameObject&, engine::PointerEventData&)>;

  std::function<void(engine::GameObject&)> OnClick;
  Delegate OnUp, OnDown, OnExit, OnEnter, OnDrg, OnIPDrag, OnBegDrag, OnEnDrag, OnScrollEvent;

  // The listener on `object`, added if there is none.
  static EventTriggerListener* Get(engine::GameObject& object);

  void OnPointerClick(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData& e) override { Forward(OnUp, e); }
  void OnPointerDown(engine::PointerEventData& e) override { Forward(OnDown, e); }
  void OnPointerExit(engine::PointerEventData& e) override { Forward(OnExit, e); }
  void OnPointerEnter(engine::PointerEventData& e) override { Forward(OnEnter, e); }
  void OnDrag(engine::PointerEventData& e) override { Forward(OnDrg, e); }
  void OnInitializePotentialDrag(engine::PointerEventData& e) override { Forward(OnIPDrag, e); }
  void OnBeginDrag(engine::PointerEventData& e) override { Forward(OnBegDrag, e); }
  void OnEndDrag(engine::PointerEventData& e) override { Forward(OnEnDrag, e); }
  void OnScroll(engine::PointerEventData& e) override { Forward(OnScrollEvent, e); }

 private:
  void Forward(const Delegate& slot, engine::PointerEventData& e) {
    if (slot) slot(gameObject(), e);
  }
};

}  // namespace bombclear
