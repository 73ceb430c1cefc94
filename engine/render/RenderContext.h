#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Texture2D;

// One corner of a drawn triangle: a position in screen pixels (origin at the bottom-left of the
// window), a texture coordinate (0..1, v = 0 at the texture's top row) and a colour that multiplies
// the texel.
struct Vertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

// What a triangle samples: an image file of the content directory (loaded and kept by the
// renderer), pixels in memory (uploaded again whenever their revision changes), or nothing (the
// vertex colour alone).
struct TextureRef {
  const std::string* path = nullptr;
  const Texture2D* pixels = nullptr;

  static TextureRef File(const std::string& path) { return {&path, nullptr}; }
  static TextureRef Pixels(const Texture2D& pixels) { return {nullptr, &pixels}; }
  bool empty() const { return (path == nullptr || path->empty()) && pixels == nullptr; }
};

// Where graphics draw. The canvas walk sets, for each graphic, the map from the graphic's own
// space (its rectangle's space) to screen pixels, its rectangle and the alpha inherited from the
// CanvasGroups above it; the graphic adds its own geometry. The SDL renderer is one implementation; tests
// record the triangles instead.
class RenderContext {
 public:
  virtual ~RenderContext() = default;

  // The texture's size in pixels; (0, 0) when it cannot be had.
  virtual Vector2 TextureSize(const TextureRef& texture) = 0;
  // Triangles: every three indices name the corners of one.
  virtual void DrawTriangles(const TextureRef& texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) = 0;

  const Affine2& localToScreen() const { return localToScreen_; }
  float alpha() const { return alpha_; }
  // The graphic's rectangle in its own space (its transform's rect(), as the walk found it).
  const Rect& graphicRect() const { return graphicRect_; }
  // Set by the canvas walk before each graphic draws.
  void SetGraphicState(const Affine2& localToScreen, float alpha, const Rect& rect) {
    localToScreen_ = localToScreen;
    alpha_ = alpha;
    graphicRect_ = rect;
  }

  // A rectangle of the graphic's own space showing a part of a texture: `uv` is that part in 0..1
  // with (x, y) its top-left corner. The colour multiplies the texels.
  void DrawQuad(const TextureRef& texture, Rect local, Rect uv, Color color);

 private:
  Affine2 localToScreen_;
  float alpha_ = 1;
  Rect graphicRect_;
};

}  // namespace engine
