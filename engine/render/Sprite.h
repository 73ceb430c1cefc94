#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A named rectangle of a texture. The texture is named by its content path; the renderer loads it
// on first use. Borders are nine-slice insets in pixels (left, top, right, bottom).
struct Sprite {
  std::string name;
  std::string texture;
  Rect rect;  // in texture pixels, origin at the top-left
  float border[4] = {0, 0, 0, 0};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
