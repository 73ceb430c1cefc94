#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Templates by resource path ("Widget/Item"): loaded once from the content directory and kept, in
// no scene, for Instantiate to copy. Tests and code may also register a template under a path.
class Resources {
 public:
  using TemplateLoader = std::function<std::shared_ptr<GameObject>(const std::string& path)>;

  // The template at `path`, or null when there is none (an error is logged).
  static GameObject* LoadTemplate(const std::string& path);
  // Whether `path` names a template (registered, or a file of the content directory), without
  // loading it or logging anything: a lookup that falls back to another path asks this first.
  static bool HasTemplate(const std::string& path);
  static void RegisterTemplate(const std::string& path, std::shared_ptr<GameObject> root);
  // How templates not registered by hand are read (the template file loader installs itself).
  static void SetTemplateLoader(TemplateLoader loader);
  static void Clear();

  // The packaged content: $BOMBCLEAR_CONTENT_DIR if set, else the directory the build knows.
  static std::filesystem::path ContentDirectory();
  // The file of a picture that a template names by its path in the content directory.
  static std::string ContentPicture(const std::string& path) { return (ContentDirectory() / path).string(); }
  static void SetContentDirectory(const std::filesystem::path& dir);
};

}  // namespace engine
