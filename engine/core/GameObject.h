#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Transform;

// A node of the scene: a name, an active flag, a parent, ordered children and components. Every
// object has a Transform. A parent owns its children; a scene owns its root objects; an object that
// is in no scene (a template) takes no part in the lifecycle until a copy of it is put in one.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // Makes an object. With a parent it becomes that parent's last child; without one it becomes a
  // root of the active scene, or, with `detached`, belongs to no scene at all (templates).
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  static std::shared_ptr<GameObject> CreateDetached(const std::string& name);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, every ancestor active, and in a scene.
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  GameObject* parent() const { return parent_; }
  Scene* scene() const;
  GameObject* root();

  // Re-parents, keeping local position and scale; null makes it a root of the active scene.
  // The object becomes the new parent's last child. Making an object a child of itself or of one
  // of its descendants is refused with an error logged, and changes nothing.
  void SetParent(GameObject* parent);
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return children_.at(index).get(); }
  // A deque: the cell pool takes widgets from the front and the board returns them at the back,
  // both without moving the other children.
  using ChildList = std::vector<std::shared_ptr<GameObject>>;
  const ChildList& children() const { return children_; }
  // The place among its siblings; for a root, among its scene's roots.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a path of names separated by '/', e.g. "Board/Grid".
  GameObject* Find(const std::string& path) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) return typed;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren() const {
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& c : children_) {
      if (auto* found = c->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) out.push_back(typed);
    }
    for (const auto& c : children_) c->GetComponentsInChildren(out);
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Adds a component that was made elsewhere (the template loader, Clone()).
  void Attach(std::shared_ptr<Component> component);

  // Copies `original` with all its children and components. With a parent the copy is its last
  // child; without one it is a root of the active scene. The copy keeps the original's active flag.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

  // Destroys the object (or one component) at the end of the current frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // Destroys now; for tear-down outside the frame loop.
  static void DestroyImmediate(GameObject* object);
  bool destroyRequested() const { return destroyRequested_; }

  // Kept across scene loads (moved to the scene that survives loads).
  static void DontDestroyOnLoad(GameObject* object);

 private:
  friend class Scene;
  friend class Lifecycle;
  friend class Component;

  explicit GameObject(std::string name);
  static std::shared_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map,
                                               std::vector<Component*>& copies);
  std::shared_ptr<GameObject> DetachFromParent();
  void AdoptChild(std::shared_ptr<GameObject> child, size_t index);
  bool ParentChainActive() const;

  std::string name_;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  uint64_t walkStamp_ = 0;  // the last per-frame walk that looked at it
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  Transform* transform_ = nullptr;
  ChildList children_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
