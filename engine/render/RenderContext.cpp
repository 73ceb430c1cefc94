#include "engine/render/RenderContext.h"

namespace engine {

void RenderContext::DrawQuad(const TextureRef& texture, Rect local, Rect uv, Color color) {
  const Affine2& m = localToScreen_;
  const float x0 = local.x, y0 = local.y, x1 = local.x + local.width, y1 = local.y + local.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  // uv's v runs down the texture while local y runs up: the bottom edge samples v1. The corners go
  // top-left, bottom-left, bottom-right, top-right: the order in which SDL's software renderer
  // recognises two triangles as a rectangle it can copy instead of rasterising.
  const Vertex vertices[4] = {
      {m.Apply({x0, y1}), {u0, v0}, color},
      {m.Apply({x0, y0}), {u0, v1}, color},
      {m.Apply({x1, y0}), {u1, v1}, color},
      {m.Apply({x1, y1}), {u1, v0}, color},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(texture, vertices, 4, kIndices, 6);
}

}  // namespace engine
