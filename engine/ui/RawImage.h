#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// A UI image of a whole texture that is not part of an atlas: a downloaded picture, a QR code.
// The uv rectangle picks the part shown (0..1, the default is all of it).
class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture2D> texture) { PictureChanges::Set(texture_, texture); }
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect uv) { PictureChanges::Set(uvRect_, uv); }

  void Render(RenderContext& context) const override;

 private:
  std::shared_ptr<Texture2D> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
