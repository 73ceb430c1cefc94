#pragma once

#include <memory>
#include <vector>

#include "screens/ui/UIGroup.h"

namespace PelUI {

// What fills the display at one level of the stack: groups laid over each other, the first the
// bottom one, the last the top one.
struct UIPage {
  std::vector<std::shared_ptr<UIGroup>> Groups;
};

}  // namespace PelUI
