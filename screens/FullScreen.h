#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bombclear {

// Put on a screen element that should reach past the safe area (a header's backdrop): the element
// covers the safe area, with each flagged side moved out to the game area's edge. Placed again
// whenever the display fit changes.
class FullScreen : public engine::ComponentOf<FullScreen> {
 public:
  bool ExtendToTop = false;
  bool ExtendToBottom = false;
  bool ExtendToLeft = false;
  bool ExtendToRight = false;

  void Apply();

  static void Register();

 protected:
  void OnEnable() override { Apply(); }
  void Update() override;

 private:
  engine::Vector2 fittedFor_{-1, -1};  // the display size of the last placement
};

}  // namespace bombclear
