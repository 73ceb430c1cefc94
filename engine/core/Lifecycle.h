#pragma once

#include <cstdint>

#include "engine/core/PictureChanges.h"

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
  // The same over every loaded scene, as one walk: an object moved between scenes by a hook is
  // still visited at most once.
  static void StartPendingAll();
  static void UpdateAll();
  static void LateUpdateAll();

  // Every change of parents, child or component lists, sibling order or active flags calls this, so
  // that a walk in progress knows to look again; each is a change of the picture too.
  static void HierarchyChanged() {
    ++version_;
    PictureChanges::Mark();
  }

 private:
  template <typename Wants, typename Run>
  static void Walk(GameObject& object, uint64_t walk, Wants wants, Run run);
  template <typename Wants, typename Run>
  static void WalkSubtree(GameObject& object, uint64_t walk, Wants wants, Run run);
  template <typename Wants, typename Run>
  static void WalkScenes(Wants wants, Run run);
  static bool WantsStart(const Component& c);
  static bool WantsUpdate(const Component& c);
  static bool RunsUpdate(Component& c);
  static bool RunsLateUpdate(Component& c);
  static void RunStart(Component& c);
  static void RunUpdate(Component& c);
  static void RunLateUpdate(Component& c);

  static inline uint64_t version_ = 0;
  static inline bool startsPending_ = false;  // a component was enabled that has not started
};

}  // namespace engine
