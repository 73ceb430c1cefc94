#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Hooks may add or remove components and children, so every walk works on a snapshot and
// re-checks each entry before calling it.
std::vector<std::shared_ptr<Component>> Snapshot(const GameObject& o) {
  return o.components();
}
std::vector<std::shared_ptr<GameObject>> Children(const GameObject& o) {
  return {o.children().begin(), o.children().end()};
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
    if (!c.started_) startsPending_ = true;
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
    HierarchyChanged();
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

namespace {

// The per-frame walks visit every object of a scene three times a frame, so they avoid copying
// child and component lists and avoid asking each object for its state in the hierarchy (a walk to
// the root). They iterate the live lists instead and rely on two facts:
// - while the hierarchy version is unchanged, a child of an active object is active exactly when
//   its own flag is set;
// - every object and component visited carries the walk's stamp, so when a hook changes the lists
//   (the version moves), the walk can rescan from the start without calling anything twice and
//   without skipping what is still there.
uint64_t g_walk = 0;

}  // namespace

// `object` is active in the hierarchy as of the current version, and the caller holds it alive (a
// hook may destroy it).
template <typename Wants, typename Run>
void Lifecycle::Walk(GameObject& object, uint64_t walk, Wants wants, Run run) {
  uint64_t version = version_;
  // After a hook changed the hierarchy: is this object still active in it?
  auto stillActive = [&] {
    version = version_;
    return object.activeInHierarchy();
  };

  auto& components = object.components_;
  for (size_t i = 0; i < components.size();) {
    Component* c = components[i].get();
    if (c->walkStamp_ == walk || c == object.transform_ || !wants(*c)) {
      c->walkStamp_ = walk;
      ++i;
      continue;
    }
    c->walkStamp_ = walk;
    std::shared_ptr<Component> keepComponent = components[i];
    run(*c);
    if (version_ == version) {
      ++i;
    } else {
      if (!stillActive()) return;
      i = 0;
    }
  }

  auto& children = object.children_;
  for (size_t i = 0; i < children.size();) {
    GameObject& child = *children[i];
    if (child.walkStamp_ == walk || !child.activeSelf_) {
      child.walkStamp_ = walk;
      ++i;
      continue;
    }
    child.walkStamp_ = walk;
    std::shared_ptr<GameObject> keepChild = children[i];
    Walk(child, walk, wants, run);
    if (version_ == version) {
      ++i;
    } else {
      if (!stillActive()) return;
      i = 0;
    }
  }
}

template <typename Wants, typename Run>
void Lifecycle::WalkSubtree(GameObject& object, uint64_t walk, Wants wants, Run run) {
  if (object.walkStamp_ == walk) return;
  object.walkStamp_ = walk;
  if (!object.activeInHierarchy()) return;
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  Walk(object, walk, wants, run);
}

template <typename Wants, typename Run>
void Lifecycle::WalkScenes(Wants wants, Run run) {
  const uint64_t walk = ++g_walk;
  for (Scene* scene : SceneManager::LoadedScenes()) {
    const std::vector<std::shared_ptr<GameObject>> roots = scene->roots();  // a few; hooks may add more
    for (const auto& root : roots) WalkSubtree(*root, walk, wants, run);
  }
}

void Lifecycle::StartPending(GameObject& object) {
  WalkSubtree(object, ++g_walk, WantsStart, RunStart);
}
void Lifecycle::Update(GameObject& object) {
  WalkSubtree(object, ++g_walk, WantsUpdate, RunUpdate);
}
void Lifecycle::LateUpdate(GameObject& object) {
  WalkSubtree(object, ++g_walk, WantsUpdate, RunLateUpdate);
}
void Lifecycle::StartPendingAll() {
  // Only a component enabled since the last walk can be waiting for its Start; one enabled during
  // this walk is seen by it or, failing that, sets the flag again for the next frame's.
  if (!startsPending_) return;
  startsPending_ = false;
  WalkScenes([](const Component& c) { return WantsStart(c); }, [](Component& c) { RunStart(c); });
}
// Lambdas, not function pointers: each walk is compiled with its test and call inlined, which
// matters when it visits every component of the scene three times a frame.
void Lifecycle::UpdateAll() {
  WalkScenes([](Component& c) { return WantsUpdate(c) && RunsUpdate(c); },
             [](Component& c) { RunUpdate(c); });
}
void Lifecycle::LateUpdateAll() {
  WalkScenes([](Component& c) { return WantsUpdate(c) && RunsLateUpdate(c); },
             [](Component& c) { RunLateUpdate(c); });
}

bool Lifecycle::WantsStart(const Component& c) {
  return !c.started_ && c.enabledCalled_ && !c.destroyed_;
}
bool Lifecycle::WantsUpdate(const Component& c) {
  return c.started_ && c.enabledCalled_ && !c.destroyed_;
}
bool Lifecycle::RunsUpdate(Component& c) {
  if (c.runsUpdate_ < 0) c.runsUpdate_ = c.HasOwnUpdate() ? 1 : 0;
  return c.runsUpdate_ != 0;
}
bool Lifecycle::RunsLateUpdate(Component& c) {
  if (c.runsLateUpdate_ < 0) c.runsLateUpdate_ = c.HasOwnLateUpdate() ? 1 : 0;
  return c.runsLateUpdate_ != 0;
}

void Lifecycle::RunStart(Component& c) {
  c.started_ = true;
  c.Start();
}
void Lifecycle::RunUpdate(Component& c) {
  c.Update();
}
void Lifecycle::RunLateUpdate(Component& c) {
  c.LateUpdate();
}

}  // namespace engine
