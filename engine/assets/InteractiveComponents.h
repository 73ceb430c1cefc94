#pragma once

namespace engine {

// Registers the interactive UI types templates may name: the event system, the canvas's pointer
// target marker (GraphicRaycaster), the event trigger and the widgets (button, toggle, toggle group, slider,
// drop-down, scroll view, input field).
void RegisterInteractiveComponents();

}  // namespace engine
