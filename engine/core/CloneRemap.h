#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// For RemapReferences: a reference into the copied tree becomes a reference to the copy's
// counterpart; a reference to anything outside the tree stays as it was.
inline Ref<GameObject> Remap(const Ref<GameObject>& ref, const CloneMap& map) {
  if (!ref) return ref;
  GameObject* copy = map.Find(ref.get());
  return copy != nullptr ? Ref<GameObject>(copy) : ref;
}

template <typename T>
Ref<T> Remap(const Ref<T>& ref, const CloneMap& map) {
  if (!ref) return ref;
  const GameObject& owner = ref->gameObject();
  GameObject* copy = map.Find(&owner);
  if (copy == nullptr) return ref;
  // The copy has the same components in the same order.
  const auto& from = owner.components();
  const auto& to = copy->components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == static_cast<const Component*>(ref.get()))
      return Ref<T>(static_cast<T*>(to[i].get()));
  }
  return ref;
}

}  // namespace engine
