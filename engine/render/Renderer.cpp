#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/PictureChanges.h"
#include "engine/render/RendererBackend.h"
#include "engine/render/Resample.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureFiles.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// In-memory textures not drawn for this many frames are dropped (a text that changed, a picture
// no longer shown).
constexpr uint64_t kUnusedFramesKept = 300;
// Resampled sprite copies are kept while drawn; past this many bytes the ones not drawn in the
// current frame go (a pinch zoom makes new sizes every frame).
constexpr size_t kResizedBytesKept = size_t{32} << 20;
// Opaque copies of fewer pixels than this are not worth cutting what lies below them.
constexpr int kSmallestHider = 64 * 64;
// Dropped textures remembered between two submitted frames (see Dropping).
constexpr size_t kDroppedTexturesKept = 4096;

// Textures are kept as ARGB8888, the format every renderer takes and the one SDL's software
// blitter blends fastest onto a window's surface; our pixels are RGBA bytes, converted on upload.
// An opaque picture the software renderer copies is kept in its target's own format instead:
// then each row is copied as it is, without converting a pixel (two to five times faster).
void Upload(SDL_Texture* texture, const Texture2D& pixels) {
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
  std::vector<uint8_t> converted(static_cast<size_t>(pixels.width()) * pixels.height() * 4);
  SDL_ConvertPixels(pixels.width(), pixels.height(), SDL_PIXELFORMAT_RGBA32, pixels.pixels(),
                    pixels.width() * 4, format, converted.data(), pixels.width() * 4);
  SDL_UpdateTexture(texture, nullptr, converted.data(), pixels.width() * 4);
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, const Texture2D& pixels,
                         Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, pixels.width(), pixels.height());
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  Upload(texture, pixels);
  return texture;
}

// Whether every pixel is opaque: such a picture drawn untinted hides what lies below, and the
// software renderer copies it several times faster than it blends it.
bool AllOpaque(const Texture2D& pixels) {
  const uint8_t* p = pixels.pixels();
  const size_t n = static_cast<size_t>(pixels.width()) * pixels.height();
  for (size_t i = 0; i < n; ++i) {
    if (p[i * 4 + 3] != 255) return false;
  }
  return true;
}

// Whether the texels x, y, w, h of `pixels` are all of one colour; that colour in `texel`.
bool Uniform(const Texture2D& pixels, int x, int y, int w, int h, Color* texel) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > pixels.width() || y + h > pixels.height()) return false;
  const auto* rows = pixels.pixels();
  const auto at = [&](int i, int j) {
    return rows + (static_cast<size_t>(y + j) * pixels.width() + x + i) * 4;
  };
  const uint8_t* first = at(0, 0);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (std::memcmp(at(i, j), first, 4) != 0) return false;
    }
  }
  *texel = {first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
  return true;
}

bool Near(float a, float b) {
  return std::abs(a - b) < 1e-3f;
}

// A texel coordinate that should be a whole number.
bool WholeTexel(float v, int* out) {
  const float r = std::round(v);
  if (std::abs(v - r) > 0.01f) return false;
  *out = static_cast<int>(r);
  return true;
}

// Rounded to the nearest byte, halves up. Sixteen of these go into every quad recorded, so no
// library call: the value is never negative here, where adding a half and truncating rounds.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(Clamp(v, 0, 1) * 255 + 0.5f);
}

uint32_t Pack(const Color& c) {
  return uint32_t{ToByte(c.r)} << 24 | uint32_t{ToByte(c.g)} << 16 | uint32_t{ToByte(c.b)} << 8 | ToByte(c.a);
}

}  // namespace

Renderer::Backend::~Backend() {
  for (auto& [path, f] : files) {
    if (f.texture != nullptr) SDL_DestroyTexture(f.texture);
  }
  for (auto& [key, r] : resized) {
    if (r.texture != nullptr) SDL_DestroyTexture(r.texture);
  }
  for (auto& [id, u] : uploads) SDL_DestroyTexture(u.texture);
  if (renderer != nullptr && ownsRenderer) SDL_DestroyRenderer(renderer);
  if (surface != nullptr) SDL_FreeSurface(surface);
}

Renderer::Renderer(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
  SDL_RendererInfo info{};
  backend_->keepsTarget =
      SDL_GetRendererInfo(backend_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (backend_->keepsTarget) {
    // The software renderer draws into the offscreen surface, or the window's own surface.
    SDL_Window* window = SDL_RenderGetWindow(backend_->renderer);
    const SDL_Surface* target = backend_->surface;
    if (target == nullptr && window != nullptr) target = SDL_GetWindowSurface(window);
    if (target != nullptr && target->format->BytesPerPixel == 4)
      backend_->opaqueFormat = target->format->format;
  }
}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Wrap(std::unique_ptr<Backend> backend) {
  return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, std::string* error) {
  auto backend = std::make_unique<Backend>();
  backend->surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (backend->surface != nullptr) backend->renderer = SDL_CreateSoftwareRenderer(backend->surface);
  if (backend->renderer == nullptr) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  return Wrap(std::move(backend));
}

int Renderer::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
  return w;
}

int Renderer::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(backend_->renderer, &w, &h);
  return h;
}

std::string Renderer::name() const {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(backend_->renderer, &info);
  return info.name != nullptr ? info.name : "";
}

size_t Renderer::cachedTextureCount() const {
  return backend_->files.size() + backend_->uploads.size();
}

void* Renderer::TextureFor(const TextureRef& ref, Vector2* size, bool upload) {
  if (ref.pixels != nullptr) {
    const Texture2D& pixels = *ref.pixels;
    if (pixels.width() == 0 || pixels.height() == 0) return nullptr;
    if (size) *size = {static_cast<float>(pixels.width()), static_cast<float>(pixels.height())};
    if (!upload) return nullptr;
    Backend::Upload& u = backend_->uploads[pixels.id()];
    if (u.texture != nullptr && (u.width != pixels.width() || u.height != pixels.height())) {
      SDL_DestroyTexture(u.texture);
      u.texture = nullptr;
    }
    if (u.texture == nullptr) {
      u.texture = MakeTexture(backend_->renderer, pixels);
      if (u.texture == nullptr) {
        backend_->uploads.erase(pixels.id());
        return nullptr;
      }
      u.width = pixels.width(), u.height = pixels.height();
      u.revision = pixels.revision();
    }
    if (u.revision != pixels.revision()) {
      Upload(u.texture, pixels);
      u.revision = pixels.revision();
    }
    u.lastUsed = frameNumber_;
    return u.texture;
  }
  if (ref.path == nullptr || ref.path->empty()) return nullptr;
  FileTexture& f = FileFor(*ref.path);
  if (f.pixels == nullptr) return nullptr;
  if (size) *size = {static_cast<float>(f.pixels->width()), static_cast<float>(f.pixels->height())};
  if (upload && f.texture == nullptr) f.texture = MakeTexture(backend_->renderer, *f.pixels);
  return f.texture;
}

Renderer::FileTexture& Renderer::FileFor(const std::string& path) {
  if (lastFile_ != nullptr && path == lastFilePath_) return *lastFile_;
  auto [it, added] = backend_->files.try_emplace(path);
  FileTexture& f = it->second;
  if (added) {
    std::string error;
    f.pixels = TextureFiles::Load(path, &error);
    if (f.pixels == nullptr) Log::Error("texture ", error);
  }
  lastFilePath_ = path;
  lastFile_ = &f;
  return f;
}

Renderer::Resized& Renderer::ResizedFor(const ResizedKey& key, const Color* colour) {
  if (backend_->lastResized != nullptr && backend_->lastResizedKey == key) return *backend_->lastResized;
  Resized& r = backend_->resized[key];
  backend_->lastResized = &r;
  backend_->lastResizedKey = key;
  if (r.texture != nullptr || r.uniform) return r;
  Texture2D copy(key.width, key.height);
  if (colour != nullptr) {
    const uint8_t texel[4] = {ToByte(colour->r), ToByte(colour->g), ToByte(colour->b), ToByte(colour->a)};
    uint8_t* p = copy.mutablePixels();
    for (size_t i = 0; i < static_cast<size_t>(key.width) * key.height; ++i) std::memcpy(p + i * 4, texel, 4);
  } else if (Uniform(*key.source, key.x, key.y, key.w, key.h, &r.texel)) {
    r.uniform = true;
    return r;
  } else {
    ResampleRect(*key.source, key.x, key.y, key.w, key.h, copy);
  }
  r.opaque = AllOpaque(copy);
  const Uint32 format =
      r.opaque && backend_->opaqueFormat != 0 ? backend_->opaqueFormat : Uint32{SDL_PIXELFORMAT_ARGB8888};
  r.texture = MakeTexture(backend_->renderer, copy, format);
  r.bytes = static_cast<size_t>(key.width) * key.height * 4;
  backend_->resizedBytes += r.bytes;
  return r;
}

bool Renderer::DrawResized(FileTexture& file, const Vertex* v, const int* indices) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (!std::equal(indices, indices + 6, kQuad)) return false;
  for (int i = 1; i < 4; ++i) {
    if (!(v[i].color == v[0].color)) return false;
  }
  // Corners as DrawQuad makes them: top-left, bottom-left, bottom-right, top-right (a quarter turn
  // would pair them the other way; it is left to the general path).
  if (!Near(v[0].position.x, v[1].position.x) || !Near(v[2].position.x, v[3].position.x) ||
      !Near(v[1].position.y, v[2].position.y) || !Near(v[0].position.y, v[3].position.y)) {
    return false;
  }
  // Unmirrored: the picture's left on the left, its top (small v) at the top (large y).
  if (!(v[1].position.x < v[2].position.x && v[1].position.y < v[0].position.y && v[1].uv.x < v[2].uv.x &&
        v[0].uv.y < v[1].uv.y)) {
    return false;
  }
  if (file.pixels == nullptr) return false;
  const Texture2D& source = *file.pixels;
  const float tw = static_cast<float>(source.width()), th = static_cast<float>(source.height());
  int sx0, sx1, sy0, sy1;
  if (!WholeTexel(v[1].uv.x * tw, &sx0) || !WholeTexel(v[2].uv.x * tw, &sx1) ||
      !WholeTexel(v[0].uv.y * th, &sy0) || !WholeTexel(v[1].uv.y * th, &sy1)) {
    return false;
  }
  // Whole pixels on screen: edges of neighbouring cells meet exactly, and nothing is filtered twice.
  const float x0 = std::round(v[1].position.x), x1 = std::round(v[2].position.x);
  const float y0 = std::round(v[1].position.y), y1 = std::round(v[0].position.y);
  const int width = static_cast<int>(x1 - x0), height = static_cast<int>(y1 - y0);
  if (width <= 0 || height <= 0) return true;  // thinner than a pixel: nothing to draw

  void* sdlTexture = nullptr;
  bool opaque = false;
  Color color = v[0].color;
  Rect uv{0, 0, 1, 1};
  if (width == sx1 - sx0 && height == sy1 - sy0) {
    if (file.texture == nullptr) file.texture = MakeTexture(backend_->renderer, source);
    sdlTexture = file.texture;
    uv = {v[1].uv.x, v[0].uv.y, v[2].uv.x - v[1].uv.x, v[1].uv.y - v[0].uv.y};
  } else {
    ResizedKey key{&source, sx0, sy0, sx1 - sx0, sy1 - sy0, width, height, 0};
    Resized* r = &ResizedFor(key, nullptr);
    if (r->uniform) {
      const Color& tint = v[0].color;
      const Color c{r->texel.r * tint.r, r->texel.g * tint.g, r->texel.b * tint.b, r->texel.a * tint.a};
      key.colour = Pack(c);
      r->lastUsed = frameNumber_;
      r = &ResizedFor(key, &c);
      color = Color::white();  // in the copy already
    }
    r->lastUsed = frameNumber_;
    sdlTexture = r->texture;
    opaque = r->opaque && Pack(color) == 0xFFFFFFFFu;
  }
  if (sdlTexture == nullptr) return true;
  const Vertex snapped[4] = {
      {{x0, y1}, {uv.x, uv.y}, color},
      {{x0, y0}, {uv.x, uv.y + uv.height}, color},
      {{x1, y0}, {uv.x + uv.width, uv.y + uv.height}, color},
      {{x1, y1}, {uv.x + uv.width, uv.y}, color},
  };
  Emit(sdlTexture, 0, opaque, true, snapped, 4, kQuad, 6);
  return true;
}

Vector2 Renderer::TextureSize(const TextureRef& texture) {
  Vector2 size;
  TextureFor(texture, &size, false);  // a whole atlas is uploaded only if a quad draws from it
  return size;
}

void Renderer::DrawTriangles(const TextureRef& texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  if (texture.path != nullptr && !texture.path->empty() && vertexCount == 4 && indexCount == 6) {
    if (DrawResized(FileFor(*texture.path), vertices, indices)) return;
  }
  void* sdlTexture = TextureFor(texture, nullptr);
  if (sdlTexture == nullptr && !texture.empty()) return;  // a texture that cannot be had draws nothing
  Emit(sdlTexture, texture.pixels != nullptr ? texture.pixels->revision() : 0, false, false, vertices,
       vertexCount, indices, indexCount);
}

void Renderer::Emit(void* sdlTexture, uint64_t revision, bool opaque, bool snapped, const Vertex* vertices,
                    int vertexCount, const int* indices, int indexCount) {
  auto& batches = frame_.batches;
  auto& recorded = frame_.vertices;
  if (batches.empty() || batches.back().texture != sdlTexture || batches.back().revision != revision ||
      batches.back().opaque != opaque || batches.back().snapped != snapped) {
    constexpr float kNone = std::numeric_limits<float>::infinity();
    batches.push_back({sdlTexture, revision, opaque, snapped, recorded.size(), 0, frame_.indices.size(), 0,
                       kNone, kNone, -kNone, -kNone});
  }
  Batch& batch = batches.back();
  const int batchBase = static_cast<int>(recorded.size() - batch.firstVertex);
  const float h = static_cast<float>(frame_.height);
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    // Screen space has y up; SDL's has y down.
    const float x = v.position.x, y = h - v.position.y;
    recorded.push_back(
        {x, y, ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a), v.uv.x, v.uv.y});
    batch.minX = std::min(batch.minX, x);
    batch.maxX = std::max(batch.maxX, x);
    batch.minY = std::min(batch.minY, y);
    batch.maxY = std::max(batch.maxY, y);
  }
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) continue;
    frame_.indices.push_back(batchBase + indices[i]);
  }
  batch.vertexCount = recorded.size() - batch.firstVertex;
  batch.indexCount = frame_.indices.size() - batch.firstIndex;
}

bool Renderer::RecordedFrame::SameAs(const RecordedFrame& other) const {
  // Byte for byte: a vertex is floats and bytes without padding, and a bit that differs is a
  // frame worth drawing.
  return clear == other.clear && width == other.width && height == other.height && batches == other.batches &&
         indices == other.indices && vertices.size() == other.vertices.size() &&
         std::memcmp(vertices.data(), other.vertices.data(), vertices.size() * sizeof(RecordedVertex)) == 0;
}

bool Renderer::RecordedFrame::SameBatch(size_t i, const RecordedFrame& other, size_t j) const {
  const Batch& a = batches[i];
  const Batch& b = other.batches[j];
  if (a.texture != b.texture || a.revision != b.revision || a.opaque != b.opaque || a.snapped != b.snapped ||
      a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) {
    return false;
  }
  // Indices count from the batch's first vertex, so equal batches have equal indices wherever they sit.
  return std::memcmp(vertices.data() + a.firstVertex, other.vertices.data() + b.firstVertex,
                     a.vertexCount * sizeof(RecordedVertex)) == 0 &&
         std::equal(indices.begin() + static_cast<std::ptrdiff_t>(a.firstIndex),
                    indices.begin() + static_cast<std::ptrdiff_t>(a.firstIndex + a.indexCount),
                    other.indices.begin() + static_cast<std::ptrdiff_t>(b.firstIndex));
}

PixelArea Renderer::RecordedFrame::BatchArea(size_t i) const {
  const Batch& b = batches[i];
  if (b.vertexCount == 0 || b.indexCount == 0) return {};
  return PixelArea::Around(b.minX, b.minY, b.maxX, b.maxY);
}

PixelArea Renderer::ChangedArea() const {
  const PixelArea whole{0, 0, frame_.width, frame_.height};
  const RecordedFrame& was = submitted_;
  const RecordedFrame& now = frame_;
  if (!backend_->keepsTarget || !submittedValid_ || was.width != now.width || was.height != now.height ||
      !(was.clear == now.clear)) {
    return whole;
  }
  // Batches added, removed or changed sit between a run the two frames begin with and a run they
  // end with. When as many batches sit there in each, they pair up one to one and only the pairs
  // that differ count; otherwise every batch in between does.
  const auto same = [&](size_t i, size_t j) {
    return now.SameBatch(i, was, j) &&
           (droppedTextures_.empty() || !droppedTextures_.contains(was.batches[j].texture));
  };
  const size_t n = was.batches.size(), m = now.batches.size();
  size_t head = 0;
  while (head < n && head < m && same(head, head)) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(m - 1 - tail, n - 1 - tail)) ++tail;
  PixelArea changed;
  if (n == m) {
    for (size_t i = head; i < n - tail; ++i) {
      if (!same(i, i)) changed = changed.United(was.BatchArea(i)).United(now.BatchArea(i));
    }
  } else {
    for (size_t i = head; i < n - tail; ++i) changed = changed.United(was.BatchArea(i));
    for (size_t j = head; j < m - tail; ++j) changed = changed.United(now.BatchArea(j));
  }
  // Every batch a clip could alter that reaches into the area is drawn whole; the area grows, and
  // may reach more of them.
  for (bool grown = !changed.empty(); grown;) {
    grown = false;
    for (size_t i = 0; i < m; ++i) {
      if (now.batches[i].clipSafe()) continue;
      const PixelArea area = now.BatchArea(i);
      if (area.Intersects(changed) && !changed.Contains(area)) {
        changed = changed.United(area);
        grown = true;
      }
    }
  }
  return changed.Intersected(whole);
}

bool Renderer::RecordCanvases(Color clear) {
  const int w = width(), h = height();
  if (recordedChanges_ == PictureChanges::count() && clear == frame_.clear && w == frame_.width &&
      h == frame_.height) {
    return !sameAsSubmitted_;  // nothing changed: the frame held is the frame
  }
  ++frameNumber_;
  frame_.vertices.clear();
  frame_.indices.clear();
  frame_.batches.clear();
  frame_.clear = clear;
  frame_.width = w;
  frame_.height = h;
  for (const Canvas::DrawItem& item : Canvas::DrawList()) {
    SetGraphicState(item.localToScreen, item.alpha, item.rect);
    item.graphic->Render(*this);
  }
  DropUnused();
  // Drawing may itself count changes (a text rasterised into its texture); they are in this frame.
  recordedChanges_ = PictureChanges::count();
  sameAsSubmitted_ = submittedValid_ && droppedTextures_.empty() && frame_.SameAs(submitted_);
  return !sameAsSubmitted_;
}

void Renderer::DropUnused() {
  bool dropped = false;
  for (auto it = backend_->uploads.begin(); it != backend_->uploads.end();) {
    if (frameNumber_ - it->second.lastUsed > kUnusedFramesKept) {
      Dropping(it->second.texture);
      SDL_DestroyTexture(it->second.texture);
      it = backend_->uploads.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  auto& resized = backend_->resized;
  for (auto it = resized.begin(); it != resized.end();) {
    const uint64_t unused = frameNumber_ - it->second.lastUsed;
    if (unused > kUnusedFramesKept || (backend_->resizedBytes > kResizedBytesKept && unused > 0)) {
      Dropping(it->second.texture);
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      backend_->resizedBytes -= it->second.bytes;
      it = resized.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  if (dropped) backend_->lastResized = nullptr;
}

void Renderer::Dropping(void* texture) {
  // A new texture may take a dropped one's address: batches of the submitted frame that drew the
  // dropped one must not compare equal to batches of a later frame that draw the new one. Kept
  // until the next Submit; past a limit the next frame is drawn whole instead.
  if (texture == nullptr) return;
  if (droppedTextures_.size() < kDroppedTexturesKept) {
    droppedTextures_.insert(texture);
  } else {
    submittedValid_ = false;
  }
}

bool Renderer::CoveredByFirstQuad() const {
  if (frame_.batches.empty() || !frame_.batches[0].opaque || frame_.vertices.size() < 4) return false;
  // An opaque quad is one that DrawResized snapped to whole pixels: corners top-left, bottom-left,
  // bottom-right, top-right.
  const RecordedVertex* v = frame_.vertices.data();
  const float w = static_cast<float>(frame_.width), h = static_cast<float>(frame_.height);
  return v[0].x <= 0 && v[0].y <= 0 && v[2].x >= w && v[2].y >= h;
}

void Renderer::Submit() {
  static_assert(sizeof(RecordedVertex) == sizeof(SDL_Vertex));
  SDL_Renderer* r = backend_->renderer;
  const PixelArea whole{0, 0, frame_.width, frame_.height};
  const PixelArea area = ChangedArea();
  const bool part = !area.empty() && area != whole;
  if (part) {
    const SDL_Rect clip{area.left, area.top, area.width(), area.height()};
    SDL_RenderSetClipRect(r, &clip);
  }
  const Color& clear = frame_.clear;
  if (!area.empty() && !CoveredByFirstQuad()) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    if (part) {
      const SDL_Rect fill{area.left, area.top, area.width(), area.height()};
      SDL_RenderFillRect(r, &fill);  // a clear would ignore the clip
    } else {
      SDL_RenderClear(r);
    }
  }
  // Opaque copies overwrite whatever was drawn where they lie, so a batch before one is drawn only
  // outside it (a clip cuts it into the strips around it) or not at all.
  hiders_.clear();
  for (size_t i = 0; i < frame_.batches.size() && !area.empty(); ++i) {
    const Batch& b = frame_.batches[i];
    if (!b.snapped || !b.opaque || b.vertexCount != 4 || b.indexCount != 6) continue;
    const PixelArea exact{static_cast<int>(b.minX), static_cast<int>(b.minY), static_cast<int>(b.maxX),
                          static_cast<int>(b.maxY)};
    if (exact.width() * exact.height() >= kSmallestHider) hiders_.push_back({i, exact});
  }
  const auto* vertices = reinterpret_cast<const SDL_Vertex*>(frame_.vertices.data());
  const auto draw = [&](const Batch& batch) {
    SDL_RenderGeometry(r, static_cast<SDL_Texture*>(batch.texture), vertices + batch.firstVertex,
                       static_cast<int>(batch.vertexCount), frame_.indices.data() + batch.firstIndex,
                       static_cast<int>(batch.indexCount));
  };
  for (size_t i = 0; i < frame_.batches.size() && !area.empty(); ++i) {
    const Batch& batch = frame_.batches[i];
    if (batch.indexCount == 0) continue;
    const PixelArea reach = frame_.BatchArea(i).Intersected(area);
    if (reach.empty()) continue;
    // The later opaque copy that hides most of it.
    const PixelArea* hider = nullptr;
    int hidden = 0;
    for (const Hider& h : hiders_) {
      const PixelArea covered = h.area.Intersected(reach);
      if (h.batch > i && covered.width() * covered.height() > hidden) {
        hidden = covered.width() * covered.height();
        hider = &h.area;
      }
    }
    if (hider != nullptr && hider->Contains(reach)) continue;
    auto* texture = static_cast<SDL_Texture*>(batch.texture);
    if (texture != nullptr)
      SDL_SetTextureBlendMode(texture, batch.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (hider == nullptr || !batch.clipSafe()) {
      draw(batch);
      continue;
    }
    for (const PixelArea& strip : reach.Outside(*hider)) {
      if (strip.empty()) continue;
      const SDL_Rect clip{strip.left, strip.top, strip.width(), strip.height()};
      SDL_RenderSetClipRect(r, &clip);
      draw(batch);
    }
    if (part) {
      const SDL_Rect clip{area.left, area.top, area.width(), area.height()};
      SDL_RenderSetClipRect(r, &clip);
    } else {
      SDL_RenderSetClipRect(r, nullptr);
    }
  }
  if (part) SDL_RenderSetClipRect(r, nullptr);
  lastDrawn_ = area;
  droppedTextures_.clear();  // the target shows none of them now
  submitted_.clear = frame_.clear;
  submitted_.width = frame_.width;
  submitted_.height = frame_.height;
  submitted_.vertices = frame_.vertices;
  submitted_.indices = frame_.indices;
  submitted_.batches = frame_.batches;
  submittedValid_ = true;
  sameAsSubmitted_ = true;
}

void Renderer::Present() {
  SDL_RenderPresent(backend_->renderer);
}

std::shared_ptr<Texture2D> Renderer::ReadFrame(std::string* error) {
  Submit();
  auto frame = std::make_shared<Texture2D>(width(), height());
  if (SDL_RenderReadPixels(backend_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->mutablePixels(),
                           frame->width() * 4) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  return frame;  // new pixels no graphic shows: no change of the picture
}

bool Renderer::SaveScreenshot(const std::filesystem::path& png, std::string* error) {
  auto frame = ReadFrame(error);
  if (frame == nullptr) return false;
  // A screenshot is what the player sees: opaque, whatever alpha the target kept.
  uint8_t* p = frame->mutablePixels();
  for (size_t i = 3; i < static_cast<size_t>(frame->width()) * frame->height() * 4; i += 4) p[i] = 255;
  return frame->SavePng(png, error);
}

}  // namespace engine
