/*
 * Owns the root objects of the active and persistent scenes, and swaps the active one by running a
 * registered builder. Changes to a root list also keep each root's scene pointer current and move
 * the hierarchy version, which makes a walk in progress rescan. Loading runs in a fixed order:
 * tear down the old roots, install an empty scene, then build into it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {

Scene::~Scene() {
  Clear();
}

// With duplicate names the first root in order wins.
GameObject* Scene::FindRoot(const std::string& name) const {
  for (const auto& root : roots_) {
    if (root->name() == name) return root.get();
  }
  return nullptr;
}

GameObject* Scene::Find(const std::string& path) const {
  const size_t slash = path.find('/');
  // "Canvas/Board/Cell" looks up the root "Canvas" and passes it "Board/Cell"; without a slash the
  // whole path is the root's name.
  GameObject* root = FindRoot(path.substr(0, slash));
  if (root == nullptr || slash == std::string::npos) return root;
  return root->Find(path.substr(slash + 1));
}

// Does not detach the object from a previous parent or scene; the caller does that first.
void Scene::AddRoot(std::shared_ptr<GameObject> object) {
  object->scene_ = this;
  object->parent_ = nullptr;
  roots_.push_back(std::move(object));
  Lifecycle::HierarchyChanged();
}

// Hands ownership to the caller and runs no teardown hooks. Returns null if the object is not a
// root here.
std::shared_ptr<GameObject> Scene::RemoveRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::shared_ptr<GameObject> removed = std::move(*it);
  roots_.erase(it);
  removed->scene_ = nullptr;
  Lifecycle::HierarchyChanged();
  return removed;
}

void Scene::SetRootIndex(GameObject* object, int index) {
  std::shared_ptr<GameObject> moved = RemoveRoot(object);
  if (moved == nullptr) return;
  moved->scene_ = this;
  // The index counts positions after removal: moving A of A, B, C to 2 gives B, C, A, and 5 is
  // clamped to 2.
  const size_t target = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
  Lifecycle::HierarchyChanged();
}

void Scene::Clear() {
  std::vector<std::shared_ptr<GameObject>> roots;
  // Taken out first, so hooks can add roots without disturbing the loops below.
  roots.swap(roots_);
  Lifecycle::HierarchyChanged();
  for (const auto& root : roots) Lifecycle::TearDown(*root);
  // Cleared only after all teardowns, so hooks can still reach the scene through their root.
  for (const auto& root : roots) root->scene_ = nullptr;
  // Hooks may have created new roots while tearing down; those go too.
  if (!roots_.empty()) Clear();
}

namespace {

struct Scenes {
  std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  std::map<std::string, SceneManager::Builder> builders;
};

Scenes& State() {
  static Scenes scenes;
  return scenes;
}

}  // namespace

Scene& SceneManager::ActiveScene() {
  return *State().active;
}
Scene& SceneManager::PersistentScene() {
  return *State().persistent;
}
std::vector<Scene*> SceneManager::LoadedScenes() {
  return {State().active.get(), State().persistent.get()};
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  // Registering a name again replaces its builder.
  State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
  return State().builders.contains(name);
}

bool SceneManager::LoadScene(const std::string& name) {
  auto it = State().builders.find(name);
  if (it == State().builders.end()) return false;
  Builder builder = it->second;  // a builder may register scenes itself
  // Cleared while still installed, so teardown hooks that ask for the active scene get the old
  // one.
  State().active->Clear();
  State().active = std::make_unique<Scene>(name);
  // The new scene is already active here, so the builder may use ActiveScene().
  builder(*State().active);
  return true;
}

// The persistent Scene object is emptied but kept, so references to it stay valid; those to the
// active one do not.
void SceneManager::Reset() {
  State().active->Clear();
  State().persistent->Clear();
  State().active = std::make_unique<Scene>("Untitled");
  State().builders.clear();
}

}  // namespace engine
