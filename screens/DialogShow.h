#pragma once

#include <memory>
#include <string>

#include "screens/ui/UIGroup.h"

namespace bombclear {

// Lays a dialog over the current page of the main stack: the dimmer "UI/AlphaBlock" under the
// dialog's template `path`, shown without arguments. The group, or null when there is no main
// stack or a template cannot be loaded (the stack logs which).
std::shared_ptr<PelUI::UIGroup> OverlayDialog(const std::string& path);

// A paused round runs again; a round in any other state is left as it is.
void ResumePausedRound();
// A round paused for a dialog that could not be shown runs again, so that it is not left paused
// with nothing on screen to resume it.
void ResumeRoundPausedFor(const std::shared_ptr<PelUI::UIGroup>& dialog);

// One step back on the main stack (closes the topmost dialog), when there is a main stack.
void BackOnMainStack();

}  // namespace bombclear
