/*
 * Builds, links, copies and destroys the object tree. Ownership moves as a shared_ptr:
 * DetachFromParent takes it from the parent's child list or the scene's roots, and AdoptChild or
 * AddRoot hands it to the new owner, while parent and scene links are plain pointers. Structural
 * changes report to Lifecycle::HierarchyChanged, and Lifecycle::Sync runs after an object has
 * reached its new place, because whether it is active depends on its ancestors and on its root
 * being in a scene.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/DestroyQueue.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

// The Transform is attached first, so it heads the component list and transform() is valid from
// the start.
std::shared_ptr<GameObject> GameObject::CreateDetached(const std::string& name) {
  std::shared_ptr<GameObject> object(new GameObject(name));
  object->Attach(std::make_shared<Transform>());
  return object;
}

// The parent or scene owns the result; the returned pointer does not keep it alive.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  std::shared_ptr<GameObject> object = CreateDetached(name);
  GameObject* raw = object.get();
  if (parent != nullptr) {
    parent->AdoptChild(std::move(object), parent->children_.size());
  } else {
    SceneManager::ActiveScene().AddRoot(std::move(object));
  }
  Lifecycle::Sync(*raw);
  return raw;
}

// Sets the back pointer before the sync, which needs the owner to tell whether the component is
// active. transform_ only points into components_, and a second Transform throws before it is
// added to the list.
void GameObject::Attach(std::shared_ptr<Component> component) {
  component->gameObject_ = this;
  if (auto* transform = dynamic_cast<Transform*>(component.get())) {
    if (transform_ != nullptr) throw std::logic_error("an object has exactly one Transform");
    transform_ = transform;
  }
  Component& raw = *component;
  components_.push_back(std::move(component));
  Lifecycle::HierarchyChanged();
  Lifecycle::Sync(raw);
}

// Climbs to the root and stops at the first inactive object. Only a root carries scene_, so a tree
// outside a scene counts as inactive even when all its flags are on.
bool GameObject::ParentChainActive() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->activeSelf_) return false;
    if (o->parent_ == nullptr) return o->scene_ != nullptr;
  }
  return false;
}

bool GameObject::activeInHierarchy() const {
  return ParentChainActive();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Lifecycle::HierarchyChanged();
  Lifecycle::Sync(*this);
}

Scene* GameObject::scene() const {
  const GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o->scene_;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o;
}

// Unlinks the object and returns the owning pointer. The caller must hold it until the object has
// a new owner, since it may be the last one. An object with neither parent nor scene just yields
// another shared pointer to itself.
std::shared_ptr<GameObject> GameObject::DetachFromParent() {
  Lifecycle::HierarchyChanged();
  if (parent_ != nullptr) {
    // The search from the back yields a reverse iterator whose base() is one past the match, hence
    // the - 1. With children A, B, C, D and C leaving, base() points at D and one step back is C.
    auto& siblings = parent_->children_;
    // Children mostly leave from either end (the pool's oldest, the grid's last): look there first.
    auto it = siblings.front().get() == this ? siblings.begin()
                                             : std::find_if(
                                                   siblings.rbegin(), siblings.rend(),
                                                   [this](const auto& c) {
                                                     return c.get() == this;
                                                   }).base() -
                                                   1;
    std::shared_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
  }
  if (scene_ != nullptr) {
    Scene* scene = scene_;
    scene_ = nullptr;
    return scene->RemoveRoot(this);
  }
  return shared_from_this();
}

// An index past the end appends. The child must already be detached, because its old owner is not
// told.
void GameObject::AdoptChild(std::shared_ptr<GameObject> child, size_t index) {
  Lifecycle::HierarchyChanged();
  child->parent_ = this;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                   std::move(child));
}

void GameObject::SetParent(GameObject* parent) {
  // Nothing to do under the same parent, so the sibling order stays too. A root of a scene other
  // than the active one goes on and is moved.
  if (parent == parent_ && (parent != nullptr || scene_ == &SceneManager::ActiveScene())) return;
  // Starts at the new parent itself, so making an object its own parent is refused as well. A
  // cycle would leave the walks up to the root without an end.
  for (GameObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      Log::Error("SetParent refused: ", name_, " cannot become a child of its own descendant ",
                 parent->name_);
      return;
    }
  }
  const Vector3 position = transform_->localPosition();
  std::shared_ptr<GameObject> self = DetachFromParent();
  if (parent != nullptr) {
    parent->AdoptChild(std::move(self), parent->children_.size());
  } else {
    SceneManager::ActiveScene().AddRoot(std::move(self));
  }
  transform_->SetLocalPosition(position);
  Lifecycle::Sync(*this);
}

// An object with neither parent nor scene also gets 0, the same answer as a first child.
int GameObject::GetSiblingIndex() const {
  auto indexIn = [this](const auto& siblings) {
    for (size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
  };
  if (parent_ != nullptr) return indexIn(parent_->children_);
  return scene_ != nullptr ? indexIn(scene_->roots()) : 0;
}

// The index counts places after the object has been taken out. Moving B to 2 in A, B, C, D leaves
// A, C, D and then gives A, C, B, D. Out-of-range values are clamped, so a negative one means
// first and a huge one last.
void GameObject::SetSiblingIndex(int index) {
  if (parent_ == nullptr) {
    if (scene_ != nullptr) scene_->SetRootIndex(this, index);
    return;
  }
  auto& siblings = parent_->children_;
  const int current = GetSiblingIndex();
  std::shared_ptr<GameObject> self = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  const size_t target = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(target), std::move(self));
  Lifecycle::HierarchyChanged();
}

void GameObject::SetAsLastSibling() {
  SetSiblingIndex(std::numeric_limits<int>::max());
}
void GameObject::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// Follows one name per level and takes the first child that matches, without going back to try a
// later sibling of the same name. For "Board/Grid" the slash is at 5, so "Board" is looked up
// first, then "Grid" from position 6. Any missing part gives null.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
  CloneMap map;
  std::vector<Component*> copies;
  std::shared_ptr<GameObject> copy = CloneTree(original, map, copies);
  // References are remapped only after the whole tree is copied, since one may point to an object
  // cloned later, and before the copy enters a scene, so hooks see the final references.
  for (Component* c : copies) c->RemapReferences(map);
  GameObject* raw = copy.get();
  if (parent != nullptr) {
    parent->AdoptChild(std::move(copy), parent->children_.size());
  } else {
    SceneManager::ActiveScene().AddRoot(std::move(copy));
  }
  Lifecycle::Sync(*raw);
  return raw;
}

// Fills map with original and copy pairs and copies with every new component, for Instantiate to
// remap. The object is made with the bare constructor because the cloned Transform arrives through
// Attach, which would throw on a second one.
std::shared_ptr<GameObject> GameObject::CloneTree(const GameObject& original, CloneMap& map,
                                                  std::vector<Component*>& copies) {
  // Built outside any scene, so no hook runs before the whole copy exists.
  std::shared_ptr<GameObject> copy(new GameObject(original.name_));
  copy->activeSelf_ = original.activeSelf_;
  map.Add(&original, copy.get());
  for (const auto& component : original.components_) {  // the Transform comes first
    std::shared_ptr<Component> c = component->Clone();
    copies.push_back(c.get());
    copy->Attach(std::move(c));
  }
  for (const auto& child : original.children_) {
    copy->AdoptChild(CloneTree(*child, map, copies), copy->children_.size());
  }
  return copy;
}

// The flag keeps repeated requests from queueing the object twice; the object stays in the tree
// until the queue is flushed.
void GameObject::Destroy(GameObject* object) {
  if (object == nullptr || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  DestroyQueue::Add(object);
}

void GameObject::Destroy(Component* component) {
  if (component == nullptr) return;
  // An object cannot be without its Transform, so destroying that destroys the whole object.
  if (dynamic_cast<Transform*>(component) != nullptr) {
    Destroy(&component->gameObject());
    return;
  }
  DestroyQueue::Add(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
  if (object == nullptr) return;
  // Teardown comes first, while the object still has its parent and scene. Detaching then hands
  // over the tree's ownership, and the object is freed on reset unless someone else still holds
  // it.
  Lifecycle::TearDown(*object);
  std::shared_ptr<GameObject> keep = object->DetachFromParent();
  keep.reset();
}

// Moves the whole tree the object belongs to, because only roots are owned by a scene. A root that
// is already there keeps its place.
void GameObject::DontDestroyOnLoad(GameObject* object) {
  GameObject* top = object->root();
  Scene& persistent = SceneManager::PersistentScene();
  if (top->scene_ == &persistent) return;
  std::shared_ptr<GameObject> self = top->DetachFromParent();
  persistent.AddRoot(std::move(self));
  Lifecycle::Sync(*top);  // a detached object joins the lifecycle here
}

}  // namespace engine
