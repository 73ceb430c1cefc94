#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture2D.h"

namespace engine {

void RawImage::Render(RenderContext& context) const {
  const Color tint = DrawColor(context.alpha());
  if (tint.a <= 0) return;
  // Without a texture it is a plain rectangle of its colour, as an image without a sprite is.
  const TextureRef texture = texture_ ? TextureRef::Pixels(*texture_) : TextureRef{};
  context.DrawQuad(texture, context.graphicRect(), uvRect_, tint);
}

}  // namespace engine
