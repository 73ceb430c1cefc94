#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Hooks may add or remove components and children, so every walk works on a snapshot and
// re-checks each entry before calling it.
std::vector<std::shared_ptr<Component>> Snapshot(const GameObject& o) {
  return o.components();
}
std::vector<std::shared_ptr<GameObject>> Children(const GameObject& o) {
  return o.children();
}

}  // namespace

void Lifecycle::Sync(Component& c) {
  if (c.destroyed_ || c.gameObject_ == nullptr) return;
  const bool objectActive = c.gameObject_->activeInHierarchy();
  if (objectActive && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  const bool shouldBeEnabled = !c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy();
  if (shouldBeEnabled && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    c.OnEnable();
  } else if (!shouldBeEnabled && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
}

void Lifecycle::Sync(GameObject& object) {
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  for (const auto& c : Snapshot(object)) Sync(*c);
  for (const auto& child : Children(object)) {
    if (child->parent_ == &object) Sync(*child);
  }
}

void Lifecycle::TearDown(Component& c) {
  if (c.destroyed_) return;
  std::shared_ptr<Component> keep = c.shared_from_this();
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.OnDisable();
  }
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  if (GameObject* owner = c.gameObject_) {
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  }
}

void Lifecycle::TearDown(GameObject& object) {
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  object.destroyRequested_ = true;
  for (const auto& child : Children(object)) TearDown(*child);
  for (const auto& c : Snapshot(object)) {
    if (c.get() == static_cast<Component*>(object.transform_))
      continue;  // the transform stays until the object is gone
    TearDown(*c);
  }
}

void Lifecycle::StartPending(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  for (const auto& c : Snapshot(object)) {
    if (!c->started_ && c->enabledCalled_ && !c->destroyed_) {
      c->started_ = true;
      c->Start();
    }
  }
  for (const auto& child : Children(object)) StartPending(*child);
}

void Lifecycle::Update(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  for (const auto& c : Snapshot(object)) {
    if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->Update();
  }
  for (const auto& child : Children(object)) Update(*child);
}

void Lifecycle::LateUpdate(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  for (const auto& c : Snapshot(object)) {
    if (c->started_ && c->enabledCalled_ && !c->destroyed_) c->LateUpdate();
  }
  for (const auto& child : Children(object)) LateUpdate(*child);
}

}  // namespace engine
