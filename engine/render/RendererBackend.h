#pragma once

// The SDL side of Renderer, shared with Window (which makes the SDL renderer of its window). Only
// engine/render includes this header.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

struct Renderer::Backend {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // the target of an offscreen renderer, owned
  bool ownsRenderer = true;

  struct FileTexture {
    SDL_Texture* texture = nullptr;  // null: the file could not be loaded (not tried again)
    int width = 0, height = 0;
  };
  std::unordered_map<std::string, FileTexture> files;
  struct Upload {
    SDL_Texture* texture = nullptr;
    uint64_t revision = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, Upload> uploads;
  std::vector<Canvas::DrawItem> drawList;

  ~Backend();
};

}  // namespace engine
