#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a click on it (press and release over it, no drag between) calls onClick while it
// is interactable. Its target graphic shows hover and press by tint or sprite swap.
class Button : public ComponentOf<Button, Selectable>, public IPointerClickHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void RemapReferences(const CloneMap& map) override;

 private:
  UIEvent<> onClick_;
};

}  // namespace engine
