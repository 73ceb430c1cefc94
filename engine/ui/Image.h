#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI image: a sprite drawn over its object's rectangle, tinted by a colour whose alpha fades it.
// Simple images stretch the whole sprite over the rectangle (or, preserving the aspect, fit it
// inside, centred); sliced images keep the sprite's nine-slice borders at their size in canvas
// units (one sprite pixel = one unit), stretch the edges along and the centre both ways. Without a
// sprite it is a plain rectangle of its colour.
class Image : public ComponentOf<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced };

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite) { PictureChanges::Set(sprite_, sprite); }
  // The name of the sprite shown, empty when none.
  const std::string& spriteName() const;

  Type type() const { return type_; }
  void SetType(Type type) { PictureChanges::Set(type_, type); }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { PictureChanges::Set(preserveAspect_, preserve); }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill) { PictureChanges::Set(fillCenter_, fill); }

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void Render(RenderContext& context) const override;

  // The quads of a nine-slice drawing of `sprite` over `rect` (local units), row by row from the
  // bottom: up to nine, fewer where a border is zero or the rectangle is too small for both
  // borders (then both shrink in proportion). uv are in texture pixels here, y down.
  struct SliceQuad {
    Rect local;
    Rect texel;
  };
  static int SliceQuads(const Sprite& sprite, Rect rect, bool fillCenter, SliceQuad out[9]);

 private:
  SpritePtr sprite_;
  Type type_ = Type::Simple;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

}  // namespace engine
