#pragma once

#include <string>

#include "engine/core/Component.h"

namespace bombclear {

// Put on a screen element: each time the element is enabled, `clip` (a resource path) plays on the
// audio manager's effects player.
class PlaySfxOnEnable : public engine::ComponentOf<PlaySfxOnEnable> {
 public:
  std::string clip;

 protected:
  void OnEnable() override;
};

}  // namespace bombclear
