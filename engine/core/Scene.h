#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A scene: a name and its root objects, which it owns.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(const std::string& name) const;
  // Finds an object by a path of names from a root, e.g. "Canvas/Board".
  GameObject* Find(const std::string& path) const;

  void AddRoot(std::shared_ptr<GameObject> object);
  std::shared_ptr<GameObject> RemoveRoot(GameObject* object);
  // Moves a root to `index` among the roots (clamped), like a sibling index.
  void SetRootIndex(GameObject* object, int index);
  // Destroys every root now (their components see OnDisable and OnDestroy).
  void Clear();

 private:
  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

// The loaded scenes: the active one, where new root objects go, and the one that survives loads.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static Scene& ActiveScene();
  static Scene& PersistentScene();
  // Every loaded scene, the persistent one last.
  static std::vector<Scene*> LoadedScenes();

  // Scenes are made by builders registered by name (a scene file's loader or code).
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  // Destroys the roots of the active scene (not those kept across loads) and builds `name` in
  // its place. Returns false, changing nothing, when no scene of that name is registered.
  static bool LoadScene(const std::string& name);
  // Destroys everything, persistent objects included, and forgets the registered scenes.
  static void Reset();
};

}  // namespace engine
