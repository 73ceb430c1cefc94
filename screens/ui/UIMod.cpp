/*
 * Resolves resource paths to templates and hands them to the pool and stack operations that take
 * template pointers. Cover and Overlay resolve their whole list before they call the stack, so a
 * bad path stops them before the screens below are told to pause. Spawn resolves one path and goes
 * straight to the pool, so Back never removes its instance.
 */
#include "screens/ui/UIMod.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/localization/LResources.h"

namespace PelUI {

engine::GameObject* UIMod<void>::GetTemplate(const std::string& path) {
  // The current language's folder first, then the common one.
  return PelPlugin::Localization::LResources::Load<engine::GameObject>(path);
}

bool UIMod<void>::LoadTemplates(const std::vector<std::string>& paths,
                                std::vector<engine::GameObject*>& out) {
  out.reserve(paths.size());
  for (const std::string& path : paths) {
    engine::GameObject* templ = GetTemplate(path);
    if (templ == nullptr) {
      engine::Log::Error("UIMod: no template at \"", path, "\"; nothing is shown");
      // The first bad path ends the search and leaves the earlier templates in `out`: with the
      // second of three bad, it holds one. Both callers then drop the list.
      return false;
    }
    out.push_back(templ);
  }
  return true;
}

engine::GameObject* UIMod<void>::Spawn(const std::string& path) {
  engine::GameObject* templ = GetTemplate(path);
  if (templ == nullptr) {
    engine::Log::Error("UIMod: no template at \"", path, "\"; nothing is spawned");
    return nullptr;
  }
  return UIPool::Spawn(templ);
}

std::shared_ptr<UIGroup> UIMod<void>::Cover(const std::vector<std::string>& paths, const UIArgs& args) {
  std::vector<engine::GameObject*> templates;
  if (!LoadTemplates(paths, templates)) return nullptr;
  return UIStack::Cover(templates, args);
}

std::shared_ptr<UIGroup> UIMod<void>::Overlay(const std::vector<std::string>& paths, const UIArgs& args) {
  std::vector<engine::GameObject*> templates;
  if (!LoadTemplates(paths, templates)) return nullptr;
  return UIStack::Overlay(templates, args);
}

}  // namespace PelUI
