/*
 * Builds a scene by loading its file as a detached template, instantiating that under one wrapper
 * object and lifting the wrapper's children to the top level.
 */
#include "engine/assets/SceneLoader.h"

#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

bool SceneLoader::LoadInto(const std::string& name) {
  const auto file = Resources::ContentDirectory() / "Scenes" / (name + ".json");
  std::shared_ptr<GameObject> scene = TemplateLoader::LoadFile(file, "Scenes/" + name);
  if (scene == nullptr) {
    Log::Error("scene ", name, ": cannot read ", file.string());
    return false;
  }
  // The copy wakes in the scene as a whole, then its children become the roots.
  GameObject* copy = GameObject::Instantiate(*scene);
  // Reparenting changes the child list, so the pointers are gathered before it is touched. The
  // wrapper is destroyed only after its children have left it, or they would go with it.
  std::vector<GameObject*> roots;
  for (const auto& child : copy->children()) roots.push_back(child.get());
  for (GameObject* root : roots) root->SetParent(nullptr);
  GameObject::DestroyImmediate(copy);
  return true;
}

void SceneLoader::Register(const std::string& name) {
  SceneManager::RegisterScene(name, [name](Scene&) { LoadInto(name); });
}

}  // namespace engine
