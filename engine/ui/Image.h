#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// A UI image: a sprite drawn over its object's rectangle, tinted by a colour whose alpha fades it.
// The image's scale is its transform's local scale.
class Image : public ComponentOf<Image> {
 public:
  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
  // The name of the sprite shown, empty when none.
  const std::string& spriteName() const;

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

 private:
  SpritePtr sprite_;
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
