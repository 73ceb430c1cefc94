#pragma once

namespace engine {

class GameObject;
class Component;

// Brings components' lifecycle state in line with where their object now stands: wakes and enables
// what became active, disables what stopped being active. Called after every change of active
// flags, enabled flags and parents.
class Lifecycle {
 public:
  static void Sync(GameObject& object);
  static void Sync(Component& component);
  // Runs OnDisable and OnDestroy for the subtree, marks it destroyed.
  static void TearDown(GameObject& object);
  static void TearDown(Component& component);
  // Start for every active, enabled component of the subtree that has not started yet.
  static void StartPending(GameObject& object);
  static void Update(GameObject& object);
  static void LateUpdate(GameObject& object);
};

}  // namespace engine
