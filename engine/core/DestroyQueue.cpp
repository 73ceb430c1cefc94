/*
 * Holds weak references to objects and components until Flush tears them down, in the order they
 * were added.
 */
#include "engine/core/DestroyQueue.h"

#include <memory>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace engine {
namespace {

// Weak, so that something destroyed some other way meanwhile is simply skipped.
using Entry = std::variant<std::weak_ptr<GameObject>, std::weak_ptr<Component>>;

std::vector<Entry>& Queue() {
  static std::vector<Entry> queue;
  return queue;
}

}  // namespace

void DestroyQueue::Add(GameObject* object) {
  Queue().emplace_back(object->weak_from_this());
}
void DestroyQueue::Add(Component* component) {
  Queue().emplace_back(component->weak_from_this());
}
bool DestroyQueue::Empty() {
  return Queue().empty();
}

void DestroyQueue::Flush() {
  while (!Queue().empty()) {
    // Swapping leaves the shared queue empty, so hooks can add entries without disturbing this
    // loop; the outer loop then takes them as the next batch. The locked pointer keeps each target
    // alive through its own teardown.
    std::vector<Entry> batch;
    batch.swap(Queue());
    for (const Entry& entry : batch) {
      if (const auto* weakObject = std::get_if<std::weak_ptr<GameObject>>(&entry)) {
        if (auto object = weakObject->lock()) GameObject::DestroyImmediate(object.get());
      } else if (auto component = std::get<std::weak_ptr<Component>>(entry).lock()) {
        Lifecycle::TearDown(*component);
      }
    }
  }
}

}  // namespace engine
