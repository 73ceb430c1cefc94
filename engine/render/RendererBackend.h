#pragma once

// The SDL side of Renderer, shared with Window (which makes the SDL renderer of its window). Only
// engine/render includes this header.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Renderer::FileTexture {
  std::shared_ptr<Texture2D> pixels;  // null: the file could not be loaded (not tried again)
  SDL_Texture* texture = nullptr;     // made when a quad needs the whole texture
};

// Parts of file textures resampled to the exact pixel size they are drawn at, so that a sprite
// drawn unrotated is one unscaled copy: sharp, and what the software renderer copies fastest.
struct Renderer::ResizedKey {
  const Texture2D* source;
  int x, y, w, h;     // texels of the source
  int width, height;  // pixels on screen
  uint32_t colour;    // of a part of one colour: the colour drawn (tint included), RGBA; else 0
  bool operator==(const ResizedKey&) const = default;
};
struct Renderer::ResizedHash {
  size_t operator()(const ResizedKey& k) const {
    size_t h = std::hash<const void*>()(k.source);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ static_cast<size_t>(v);
    h = h * 1000003u ^ k.colour;
    return h;
  }
};
struct Renderer::Resized {
  SDL_Texture* texture = nullptr;
  uint64_t lastUsed = 0;
  size_t bytes = 0;
  bool opaque = false;  // every texel: drawn untinted, it is copied instead of blended
  // Every texel of the part is one colour (a white pixel stretched into a bar): the copy is not
  // made for this entry; copies of that colour times each tint are, which the software renderer
  // blends several times faster than it blends a texture with a tint.
  bool uniform = false;
  Color texel;
};

struct Renderer::Backend {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the target of an offscreen renderer, owned
  bool ownsRenderer = true;
  // The target holds its pixels from one frame to the next (the software renderer: memory), so a
  // frame can be drawn over the last one in part. A GPU's back buffer is undefined after a present.
  bool keepsTarget = false;
  // The software renderer's target format, which opaque copies are kept in (SDL_PIXELFORMAT_...);
  // 0 for other renderers.
  uint32_t opaqueFormat = 0;

  std::unordered_map<std::string, FileTexture> files;  // entries stay (lastFile_ points at one)
  struct Upload {
    SDL_Texture* texture = nullptr;
    uint64_t revision = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, Upload> uploads;
  std::unordered_map<ResizedKey, Resized, ResizedHash> resized;
  size_t resizedBytes = 0;
  // The copy drawn last: the cells of a board come one after the other at one size.
  ResizedKey lastResizedKey{};
  Resized* lastResized = nullptr;

  ~Backend();
};

}  // namespace engine
