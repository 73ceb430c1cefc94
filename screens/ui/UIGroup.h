#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "screens/ui/UIItem.h"

namespace PelUI {

class UIStack;

// The instances of the templates given to one Cover or Overlay, shown together, in that order.
// Screens keep the group their Show got (a shared pointer in a static `uiGroup`) to name it in
// BackTo later; a kept group that has left the stack simply matches nothing.
struct UIGroup {
  std::vector<UIItem> Items;
  // The object named "Group" holding the instances, when the stack makes one.
  engine::Ref<engine::GameObject> container;
  engine::Ref<UIStack> Stack;
};

}  // namespace PelUI
