#include "engine/ui/Image.h"

namespace engine {

const std::string& Image::spriteName() const {
  static const std::string none;
  return sprite_ ? sprite_->name : none;
}

}  // namespace engine
