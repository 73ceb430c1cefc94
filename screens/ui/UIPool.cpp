#include "screens/ui/UIPool.h"

#include <vector>

#include "engine/core/Log.h"
#include "screens/ui/IUIPoolBehaviour.h"

namespace PelUI {
namespace {

// Calls `notify` on every IUIPoolBehaviour of the object, in component order. The components are
// collected first and checked before each call, since a handler may destroy a sibling.
template <typename Notify>
void NotifyPoolBehaviours(engine::GameObject& object, Notify notify) {
  std::vector<engine::Ref<engine::Component>> targets;
  for (const auto& c : object.components()) {
    if (dynamic_cast<IUIPoolBehaviour*>(c.get()) != nullptr) targets.emplace_back(c.get());
  }
  for (const auto& target : targets) {
    if (auto* behaviour = dynamic_cast<IUIPoolBehaviour*>(target.get())) notify(*behaviour);
  }
}

}  // namespace

engine::GameObject* UIPool::Spawn(engine::GameObject* templ) {
  if (templ == nullptr) {
    engine::Log::Error("UIPool: cannot spawn without a template");
    return nullptr;
  }
  std::unique_ptr<UIPoolObjList>& list = _templateToList[templ];
  if (list == nullptr) list = std::make_unique<UIPoolObjList>(*templ);

  engine::GameObject* instance = list->Take(gameObject());
  _insToList[instance] = SpawnedEntry{instance, list.get()};
  instance->SetActive(true);
  NotifyPoolBehaviours(*instance, [](IUIPoolBehaviour& b) { b.OnUISpawned(); });
  return instance;
}

void UIPool::Despawn(engine::GameObject* instance, bool destroy) {
  if (instance == nullptr) return;
  auto it = _insToList.find(instance);
  if (it == _insToList.end()) return;
  if (it->second.instance.get() != instance) {  // a stale key: that instance is gone
    _insToList.erase(it);
    return;
  }
  UIPoolObjList* list = it->second.list;
  list->Return(*instance, !destroy);
  _insToList.erase(it);

  engine::Ref<engine::GameObject> alive = instance;
  NotifyPoolBehaviours(*instance, [](IUIPoolBehaviour& b) { b.OnUIDespawn(); });
  if (!alive) return;
  if (destroy) {
    engine::GameObject::Destroy(instance);
  } else {
    instance->SetActive(false);
    instance->SetParent(&gameObject());
  }
}

}  // namespace PelUI
