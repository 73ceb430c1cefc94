#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// The interfaces the event system calls. A component takes an event by implementing its interface;
// the event goes to the first object, from the one hit upwards, that has an active, enabled
// component implementing it.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent at the press to the object that would take a drag, before any drag begins.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
// Implementing this makes an object a drag target.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};
// The mouse's other buttons: a press of the right or the middle button, or of the left and right
// together (reported as the middle one), goes down to the first object from the hit upwards that
// implements this, and its release comes up to the same object — with eligibleForClick set when
// the mouse is still over it. The event's button says which.
class IMouseButtonHandler {
 public:
  virtual ~IMouseButtonHandler() = default;
  virtual void OnMouseButtonDown(PointerEventData& eventData) = 0;
  virtual void OnMouseButtonUp(PointerEventData& eventData) = 0;
};
// The selected object (one per event system) gets these when selection moves to it or away.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
