#pragma once

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "screens/ui/UIPoolObjList.h"

namespace PelUI {

// A pool of instances per template, kept under the pool's own object; the base of UIStack.
class UIPool : public engine::Component {
 public:
  // Hands out an instance of `templ`, active, as a child of this object (a returned one when there
  // is one, else a new clone), then tells its root's IUIPoolBehaviour components OnUISpawned.
  // Null, with an error logged, when there is no template.
  engine::GameObject* Spawn(engine::GameObject* templ);
  // Takes an instance back: tells its root's IUIPoolBehaviour components OnUIDespawn, then
  // destroys it when `destroy`, else deactivates it and keeps it under this object for reuse.
  // An instance that is absent, destroyed or not handed out by this pool is ignored.
  void Despawn(engine::GameObject* instance, bool destroy);

 protected:
  UIPool() = default;
  // A copy (a scene template's clone) starts with empty pools of its own.
  UIPool(const UIPool& other) : engine::Component(other) {}

  struct SpawnedEntry {
    engine::Ref<engine::GameObject> instance;  // tells a live key from a reused address
    UIPoolObjList* list = nullptr;
  };

  std::map<const engine::GameObject*, std::unique_ptr<UIPoolObjList>> _templateToList;
  std::unordered_map<const engine::GameObject*, SpawnedEntry> _insToList;
};

}  // namespace PelUI
