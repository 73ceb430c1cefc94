#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace bombclear {

// Switches an object on (state true) or off when its button is clicked.
class UIButtonActivate : public engine::ComponentOf<UIButtonActivate>, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::GameObject> target;
  bool state = true;

  void OnPointerClick(engine::PointerEventData&) override {
    if (target) target->SetActive(state);
  }
};

}  // namespace bombclear
