/*
 * Keeps one process-wide map from resource path to template root, filled on first request by an
 * installable loader or directly by registration. A lookup tries the map first, then the loader,
 * and stores only successes, so a path that failed is tried again on the next request. The content
 * directory is worked out on each call, so changing it affects later loads but not templates
 * already in the map.
 */
#include "engine/assets/Resources.h"

#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
  std::map<std::string, std::shared_ptr<GameObject>> templates;
  Resources::TemplateLoader loader;
  std::filesystem::path contentDir;
};

State& Get() {
  static State state;
  return state;
}

}  // namespace

GameObject* Resources::LoadTemplate(const std::string& path) {
  State& state = Get();
  if (auto it = state.templates.find(path); it != state.templates.end()) return it->second.get();
  std::shared_ptr<GameObject> loaded = state.loader ? state.loader(path) : nullptr;
  if (loaded == nullptr) {
    // A file that is there but does not load has had its reason logged by the loader already.
    if (!HasTemplate(path)) Log::Error("Resources: no template at \"", path, "\"");
    return nullptr;
  }
  // Taken before the move empties `loaded`. The map then shares ownership, so the pointer holds at
  // least until Clear or a new registration of the path.
  GameObject* raw = loaded.get();
  state.templates.emplace(path, std::move(loaded));
  return raw;
}

bool Resources::HasTemplate(const std::string& path) {
  if (Get().templates.contains(path)) return true;
  std::error_code error;
  return std::filesystem::is_regular_file(ContentDirectory() / (path + ".json"), error);
}

void Resources::RegisterTemplate(const std::string& path, std::shared_ptr<GameObject> root) {
  Get().templates[path] = std::move(root);
}

void Resources::SetTemplateLoader(TemplateLoader loader) {
  Get().loader = std::move(loader);
}

void Resources::Clear() {
  Get().templates.clear();
}

std::filesystem::path Resources::ContentDirectory() {
  State& state = Get();
  if (!state.contentDir.empty()) return state.contentDir;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("BOMBCLEAR_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  return BOMBCLEAR_CONTENT_DIR;
}

void Resources::SetContentDirectory(const std::filesystem::path& dir) {
  Get().contentDir = dir;
}

}  // namespace engine
