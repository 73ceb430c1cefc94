#include "engine/render/TextureFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <future>
#include <map>
#include <set>

#include "engine/render/HelperThread.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

struct Decoded {
  std::shared_ptr<Texture2D> pixels;
  std::string error;
};

// Only the main thread asks; each decode's thread fills only its own result.
std::map<std::string, std::future<Decoded>>& Pending() {
  static std::map<std::string, std::future<Decoded>> pending;
  return pending;
}

// Files already handed over: the renderer keeps them, a second decode would only hold memory.
std::set<std::string>& Delivered() {
  static std::set<std::string> delivered;
  return delivered;
}

}  // namespace

void TextureFiles::Preload(const std::string& path) {
  if (Pending().contains(path) || Delivered().contains(path)) return;
  // The decoders' one-time set-up happens here, on the main thread, not in two threads at once.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  Pending()[path] = HelperThread::Start([path] {
    Decoded d;
    d.pixels = Texture2D::LoadFile(path, &d.error);
    return d;
  });
}

std::shared_ptr<Texture2D> TextureFiles::Load(const std::string& path, std::string* error) {
  Delivered().insert(path);
  if (auto it = Pending().find(path); it != Pending().end()) {
    Decoded d = it->second.get();
    Pending().erase(it);
    if (d.pixels == nullptr && error != nullptr) *error = d.error;
    return d.pixels;
  }
  return Texture2D::LoadFile(path, error);
}

}  // namespace engine
