#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace bombclear {

// Put on a button, a toggle or any widget: each pointer click on its object plays AudioClipPath on
// the audio manager's effects player. It hears the click itself, so it plays whatever the widget
// does with it, and a widget's own event raised by code (not by a click) stays silent.
class AutoAudioBtn : public engine::ComponentOf<AutoAudioBtn>, public engine::IPointerClickHandler {
 public:
  std::string AudioClipPath = "Audio/button";

  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace bombclear
