#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RendererBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// In-memory textures not drawn for this many frames are dropped (a text that changed, a picture
// no longer shown).
constexpr uint64_t kUnusedFramesKept = 300;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(Clamp(v, 0, 1) * 255));
}

}  // namespace

Renderer::Backend::~Backend() {
  for (auto& [path, f] : files) {
    if (f.texture != nullptr) SDL_DestroyTexture(f.texture);
  }
  for (auto& [id, u] : uploads) SDL_DestroyTexture(u.texture);
  if (renderer != nullptr && ownsRenderer) SDL_DestroyRenderer(renderer);
  if (surface != nullptr) SDL_FreeSurface(surface);
}

Renderer::Renderer(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}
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

void* Renderer::TextureFor(const TextureRef& ref, Vector2* size) {
  if (ref.pixels != nullptr) {
    const Texture2D& pixels = *ref.pixels;
    if (pixels.width() == 0 || pixels.height() == 0) return nullptr;
    Backend::Upload& u = backend_->uploads[pixels.id()];
    if (u.texture != nullptr && (u.width != pixels.width() || u.height != pixels.height())) {
      SDL_DestroyTexture(u.texture);
      u.texture = nullptr;
    }
    if (u.texture == nullptr) {
      u.texture = SDL_CreateTexture(backend_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    pixels.width(), pixels.height());
      if (u.texture == nullptr) {
        backend_->uploads.erase(pixels.id());
        return nullptr;
      }
      SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
      u.width = pixels.width(), u.height = pixels.height();
      u.revision = pixels.revision() - 1;
    }
    if (u.revision != pixels.revision()) {
      SDL_UpdateTexture(u.texture, nullptr, pixels.pixels(), pixels.width() * 4);
      u.revision = pixels.revision();
    }
    u.lastUsed = frameNumber_;
    if (size) *size = {static_cast<float>(u.width), static_cast<float>(u.height)};
    return u.texture;
  }
  if (ref.path == nullptr || ref.path->empty()) return nullptr;
  auto [it, added] = backend_->files.try_emplace(*ref.path);
  Backend::FileTexture& f = it->second;
  if (added) {
    f.texture = IMG_LoadTexture(backend_->renderer, ref.path->c_str());
    if (f.texture == nullptr) {
      Log::Error("texture ", *ref.path, ": ", IMG_GetError());
    } else {
      SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(f.texture, SDL_ScaleModeLinear);
      SDL_QueryTexture(f.texture, nullptr, nullptr, &f.width, &f.height);
    }
  }
  if (size) *size = {static_cast<float>(f.width), static_cast<float>(f.height)};
  return f.texture;
}

Vector2 Renderer::TextureSize(const TextureRef& texture) {
  Vector2 size;
  TextureFor(texture, &size);
  return size;
}

void Renderer::DrawTriangles(const TextureRef& texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  void* sdlTexture = TextureFor(texture, nullptr);
  if (sdlTexture == nullptr && !texture.empty()) return;  // a texture that cannot be had draws nothing

  const int base = static_cast<int>(vertices_.size());
  const float h = targetHeight_;
  for (int i = 0; i < vertexCount; ++i) {
    const Vertex& v = vertices[i];
    // Screen space has y up; SDL's has y down.
    vertices_.push_back({v.position.x, h - v.position.y, ToByte(v.color.r), ToByte(v.color.g),
                         ToByte(v.color.b), ToByte(v.color.a), v.uv.x, v.uv.y});
  }
  if (batches_.empty() || batches_.back().texture != sdlTexture) {
    batches_.push_back({sdlTexture, indices_.size(), 0});
  }
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) continue;
    indices_.push_back(base + indices[i]);
  }
  batches_.back().indexCount = indices_.size() - batches_.back().firstIndex;

  // What was drawn, for telling an unchanged frame: the texture, its contents' revision, the corners.
  frameHash_ = Mix(frameHash_, &sdlTexture, sizeof sdlTexture);
  if (texture.pixels != nullptr) {
    const uint64_t revision = texture.pixels->revision();
    frameHash_ = Mix(frameHash_, &revision, sizeof revision);
  }
  frameHash_ = Mix(frameHash_, vertices_.data() + base, sizeof(RecordedVertex) * vertexCount);
  frameHash_ = Mix(frameHash_, indices, sizeof(int) * indexCount);
}

bool Renderer::RecordCanvases(Color clear) {
  ++frameNumber_;
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clear_ = clear;
  frameHash_ = Mix(kFnvOffset, &clear, sizeof clear);
  const int size[2] = {width(), height()};
  targetHeight_ = static_cast<float>(size[1]);
  frameHash_ = Mix(frameHash_, size, sizeof size);

  Canvas::CollectDrawList(backend_->drawList);
  for (const Canvas::DrawItem& item : backend_->drawList) {
    SetGraphicState(item.localToScreen, item.alpha);
    item.graphic->Render(*this);
  }

  for (auto it = backend_->uploads.begin(); it != backend_->uploads.end();) {
    if (frameNumber_ - it->second.lastUsed > kUnusedFramesKept) {
      SDL_DestroyTexture(it->second.texture);
      it = backend_->uploads.erase(it);
    } else {
      ++it;
    }
  }
  if (frameHash_ == 0) frameHash_ = 1;  // 0 means "nothing submitted yet"
  return frameHash_ != lastSubmitted_;
}

void Renderer::Submit() {
  static_assert(sizeof(RecordedVertex) == sizeof(SDL_Vertex));
  SDL_Renderer* r = backend_->renderer;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, ToByte(clear_.r), ToByte(clear_.g), ToByte(clear_.b), ToByte(clear_.a));
  SDL_RenderClear(r);
  const auto* vertices = reinterpret_cast<const SDL_Vertex*>(vertices_.data());
  for (const Batch& batch : batches_) {
    if (batch.indexCount == 0) continue;
    SDL_RenderGeometry(r, static_cast<SDL_Texture*>(batch.texture), vertices,
                       static_cast<int>(vertices_.size()), indices_.data() + batch.firstIndex,
                       static_cast<int>(batch.indexCount));
  }
  lastSubmitted_ = frameHash_;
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
  frame->MarkChanged();
  return frame;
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
