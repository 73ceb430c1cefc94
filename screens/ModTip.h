#pragma once

#include "screens/ui/UIMod.h"

namespace bombclear {

// The tip stack of the scene "Gaming": it spawns the toast and covers with the tip panel, sorted
// apart from the main stack (how the two stacks' canvases lie to each other is set in the scene).
// It has no behaviour of its own.
class ModTip : public PelUI::UIMod<ModTip> {};

}  // namespace bombclear
