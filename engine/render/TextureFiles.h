#pragma once

#include <memory>
#include <string>

namespace engine {

class Texture2D;

// The pictures of content files, decoded for the renderer. Decoding the large atlas is the longest
// step before the first picture, so whoever knows early that a file will be drawn can have it
// decoded on a thread of its own (Preload) while the window opens and the scene is built. The
// thread touches nothing but the file and the pixels it makes; the first Load waits for it.
class TextureFiles {
 public:
  static void Preload(const std::string& path);
  // The file's pixels, decoded now or taken from its preload (a preload is used once); null with
  // `error` set when the file is not a picture.
  static std::shared_ptr<Texture2D> Load(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
