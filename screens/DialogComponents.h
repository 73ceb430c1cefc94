#pragma once

namespace bombclear {

// Lets templates name the settings, pause, language, round-end, revive and guide components, and
// binds their buttons' handlers as UI actions. Idempotent.
void RegisterDialogComponents();

}  // namespace bombclear
