#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "screens/ui/IUIStackBehaviour.h"

namespace PelUI {

// One component of a shown instance that takes stack notifications. The weak reference tells
// whether it still exists; the interface pointer is only used while it does.
struct UIStackBehaviourRef {
  engine::Ref<engine::Component> component;
  IUIStackBehaviour* behaviour = nullptr;

  IUIStackBehaviour* get() const { return component ? behaviour : nullptr; }
};

// One shown instance of a template.
struct UIItem {
  engine::GameObject* Template = nullptr;  // owned by the resource loader
  engine::Ref<engine::GameObject> Instance;
  // Its own drawing layer, when the stack gives every instance one.
  engine::Ref<engine::Canvas> InstanceCanvas;
  // The components of the instance's root that take stack notifications, in component order,
  // collected once when the item is made.
  std::vector<UIStackBehaviourRef> UiStackBehaviours;

  bool alive() const { return Instance.get() != nullptr; }
};

}  // namespace PelUI
