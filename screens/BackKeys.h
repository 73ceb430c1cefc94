#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace bombclear {

// One step back on the main stack: a click on its object (a dialog's close button) and, on
// Android, the back key. Every active one reacts to the same key press.
class MenuBackBtn : public engine::ComponentOf<MenuBackBtn>, public engine::IPointerClickHandler {
 public:
  static constexpr bool destroy = true;

  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Update() override;
};

// Press back (escape, or home) twice to quit: the first press shows the quit tip, a second press
// while it shows (about 2.1 seconds) quits the application.
class QuitAApp : public engine::ComponentOf<QuitAApp> {
 public:
  int32_t flag = 0;  // 0 waiting, 1 the quit tip is showing

 protected:
  void Update() override;
};

void RegisterBackKeys();

}  // namespace bombclear
