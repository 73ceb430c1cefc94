#pragma once

#include <string>

namespace engine {

// Scenes from their files: <content>/Scenes/<name>.json is an object whose children are the
// scene's root objects (written like a template, so that references between them are paths from
// the file's root, e.g. "Canvas/Board/Grid").
class SceneLoader {
 public:
  // Registers the scene `name` with the SceneManager, read from its file each time it loads.
  static void Register(const std::string& name);
  // Builds the scene file's roots into the active scene; false (logged) when it cannot be read.
  static bool LoadInto(const std::string& name);
};

}  // namespace engine
