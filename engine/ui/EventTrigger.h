#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll,
};

// Takes every pointer event of its object and forwards each kind to its own listeners. Because it
// handles drags, an object with one is the drag target of presses on it: drags no longer reach a
// scroll view above it unless its listeners pass them on. Subclasses that add their own handling
// override the handlers and call these first.
class EventTrigger : public ComponentOf<EventTrigger>,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  static constexpr size_t kTypeCount = static_cast<size_t>(EventTriggerType::Scroll) + 1;
  using Event = UIEvent<PointerEventData&>;

  Event& trigger(EventTriggerType type) { return triggers_[static_cast<size_t>(type)]; }
  Event::Id AddListener(EventTriggerType type, Event::Listener listener) {
    return trigger(type).AddListener(std::move(listener));
  }

  void OnPointerEnter(PointerEventData& eventData) override {
    Fire(EventTriggerType::PointerEnter, eventData);
  }
  void OnPointerExit(PointerEventData& eventData) override { Fire(EventTriggerType::PointerExit, eventData); }
  void OnPointerDown(PointerEventData& eventData) override { Fire(EventTriggerType::PointerDown, eventData); }
  void OnPointerUp(PointerEventData& eventData) override { Fire(EventTriggerType::PointerUp, eventData); }
  void OnPointerClick(PointerEventData& eventData) override {
    Fire(EventTriggerType::PointerClick, eventData);
  }
  void OnInitializePotentialDrag(PointerEventData& eventData) override {
    Fire(EventTriggerType::InitializePotentialDrag, eventData);
  }
  void OnBeginDrag(PointerEventData& eventData) override { Fire(EventTriggerType::BeginDrag, eventData); }
  void OnDrag(PointerEventData& eventData) override { Fire(EventTriggerType::Drag, eventData); }
  void OnEndDrag(PointerEventData& eventData) override { Fire(EventTriggerType::EndDrag, eventData); }
  void OnScroll(PointerEventData& eventData) override { Fire(EventTriggerType::Scroll, eventData); }

 protected:
  void RemapReferences(const CloneMap& map) override {
    for (Event& e : triggers_) e.RemapReferences(map);
  }

 private:
  void Fire(EventTriggerType type, PointerEventData& eventData) { trigger(type).Invoke(eventData); }

  std::array<Event, kTypeCount> triggers_;
};

}  // namespace engine
