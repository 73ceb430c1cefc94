#pragma once

namespace bombclear {

// Registers the screens' component types for templates and scene files: the two stacks
// "ModMenu" and "ModTip" (fields "CreateGroupObject", "CreateCanvasPerObject"). Idempotent.
void RegisterScreenComponents();

}  // namespace bombclear
