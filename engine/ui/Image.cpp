/*
 * Turns a sprite and a rectangle into textured quads for the render context. Render picks one of
 * three paths: a plain quad without a sprite, up to nine quads from SliceQuads, or a single quad
 * that may first be shrunk to the sprite's aspect. Sprite rectangles stay in texels until the
 * moment of drawing, when they are divided by the texture's size.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {

const std::string& Image::spriteName() const {
  static const std::string none;
  return sprite_ ? sprite_->name : none;
}

void Image::SetNativeSize() {
  if (sprite_ == nullptr) return;
  transform().SetSizeWithCurrentAnchors(0, sprite_->rect.width);
  transform().SetSizeWithCurrentAnchors(1, sprite_->rect.height);
}

int Image::SliceQuads(const Sprite& sprite, Rect rect, bool fillCenter, SliceQuad out[9]) {
  const float left = sprite.border[0], top = sprite.border[1], right = sprite.border[2],
              bottom = sprite.border[3];
  const Rect& t = sprite.rect;
  // Borders wider than the rectangle shrink together, so the two edges meet instead of crossing.
  float sx = 1, sy = 1;
  // Borders of 30 + 30 over a width of 40 give sx = 40 / 60, so each side is drawn 20 wide and the
  // middle column has nothing left. A negative width counts as 0, which keeps the scale from going
  // negative.
  if (left + right > rect.width && left + right > 0) sx = std::max(rect.width, 0.0f) / (left + right);
  if (top + bottom > rect.height && top + bottom > 0) sy = std::max(rect.height, 0.0f) / (top + bottom);

  // Column and row edges in local units (x to the right, y up) and in texels (x right, y down).
  const float xs[4] = {rect.x, rect.x + left * sx, rect.x + rect.width - right * sx, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom * sy, rect.y + rect.height - top * sy, rect.y + rect.height};
  // The texel edges are not scaled by sx and sy: a shrunken border still shows its whole strip of
  // the sprite, only smaller.
  const float us[4] = {t.x, t.x + left, t.x + t.width - right, t.x + t.width};
  const float vs[4] = {t.y + t.height, t.y + t.height - bottom, t.y + top, t.y};  // bottom row first

  int count = 0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
      // Skipped quads leave no gap in `out`, so a quad's index does not tell its row or column;
      // callers go by the returned count.
      if (w <= 0 || h <= 0) continue;
      out[count++] = {{xs[col], ys[row], w, h},
                      {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]}};
    }
  }
  return count;
}

void Image::Render(RenderContext& context) const {
  const Color tint = DrawColor(context.alpha());
  if (tint.a <= 0) return;
  Rect rect = context.graphicRect();
  if (sprite_ == nullptr) {
    context.DrawQuad({}, rect, {0, 0, 1, 1}, tint);
    return;
  }
  const TextureRef texture = TextureRef::File(sprite_->texture);
  const Vector2 size = context.TextureSize(texture);
  // The size is a divisor in toUv, so a texture without one draws nothing.
  if (size.x <= 0 || size.y <= 0) return;
  const auto toUv = [&](Rect texel) {
    return Rect{texel.x / size.x, texel.y / size.y, texel.width / size.x, texel.height / size.y};
  };

  // A sliced image whose sprite has no border falls through to the simple path, where
  // preserveAspect applies again.
  const bool sliced = type_ == Type::Sliced && (sprite_->border[0] > 0 || sprite_->border[1] > 0 ||
                                                sprite_->border[2] > 0 || sprite_->border[3] > 0);
  if (sliced) {
    SliceQuad quads[9];
    const int n = SliceQuads(*sprite_, rect, fillCenter_, quads);
    for (int i = 0; i < n; ++i) context.DrawQuad(texture, quads[i].local, toUv(quads[i].texel), tint);
    return;
  }
  if (preserveAspect_ && sprite_->rect.width > 0 && sprite_->rect.height > 0 && rect.width > 0 &&
      rect.height > 0) {
    const float spriteAspect = sprite_->rect.width / sprite_->rect.height;
    // A 200 x 100 sprite (aspect 2) in a 300 x 100 rectangle (aspect 3) is drawn 200 wide, moved
    // 50 to the right; a rectangle narrower than the sprite's aspect loses height instead.
    if (rect.width / rect.height > spriteAspect) {
      const float w = rect.height * spriteAspect;
      rect = {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
    } else {
      const float h = rect.width / spriteAspect;
      rect = {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
    }
  }
  context.DrawQuad(texture, rect, toUv(sprite_->rect), tint);
}

}  // namespace engine
