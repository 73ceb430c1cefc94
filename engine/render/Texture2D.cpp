/*
 * Holds RGBA bytes in memory and moves them to and from picture files through SDL surfaces. Decode
 * and LoadFile both end in FromSurface, which takes ownership of the surface, converts it if
 * needed and copies it into a new texture. SetPixel and Reset finish with MarkChanged, so the
 * revision moves on while the id stays the same.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

uint64_t NextId() {
  // Atomic because TextureFiles creates textures on helper threads; the first id is 1.
  static std::atomic<uint64_t> next{0};
  return ++next;
}

uint8_t ToByte(float v) {
  // Rounds to nearest, so 0.5 becomes 127.5 and then 128.
  return static_cast<uint8_t>(std::lround(Clamp(v, 0, 1) * 255));
}

// Copies any SDL surface into RGBA bytes, rows from the top.
std::shared_ptr<Texture2D> FromSurface(SDL_Surface* surface, std::string* error) {
  // Pictures with an alpha channel mostly decode as RGBA bytes already: no conversion then.
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);  // bytes R, G, B, A
    // The original is done with even if the conversion failed; from here only rgba needs freeing.
    SDL_FreeSurface(surface);
  }
  if (rgba == nullptr) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  auto texture = std::make_shared<Texture2D>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Row by row, since a surface's pitch may be wider than its w * 4 bytes of pixels.
    std::memcpy(texture->mutablePixels() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;  // new: no graphic shows it yet, so nothing to count
}

}  // namespace

// Negative sizes count as 0. The clamped members are declared before pixels_, so they are set by
// the time it is sized.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      id_(NextId()),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

void Texture2D::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // May reallocate, so pointers taken earlier from pixels() or mutablePixels() must not be kept
  // across this.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::Decode(const void* bytes, size_t size, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  // The 1 makes SDL_image close rw itself, on failure too.
  SDL_Surface* surface = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
  if (surface == nullptr) {
    if (error) *error = std::string("not a picture: ") + IMG_GetError();
    return nullptr;
  }
  return FromSurface(surface, error);
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& file, std::string* error) {
  SDL_Surface* surface = IMG_Load(file.string().c_str());
  if (surface == nullptr) {
    if (error) *error = file.string() + ": " + IMG_GetError();
    return nullptr;
  }
  return FromSurface(surface, error);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  // A write outside the picture is dropped and does not raise the revision.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  p[0] = ToByte(color.r), p[1] = ToByte(color.g), p[2] = ToByte(color.b), p[3] = ToByte(color.a);
  MarkChanged();
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::SavePng(const std::filesystem::path& file, std::string* error) const {
  // The surface borrows pixels_ without copying, so freeing it below leaves the texture's bytes
  // alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                            height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok && error) *error = file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
