#pragma once

namespace PelUI {

// A component on a pooled instance's root that wants to know when the pool hands the instance
// out and takes it back.
class IUIPoolBehaviour {
 public:
  virtual ~IUIPoolBehaviour() = default;

  // The pool has handed the instance out and activated it.
  virtual void OnUISpawned() = 0;
  // The pool takes the instance back, before it is hidden or destroyed.
  virtual void OnUIDespawn() = 0;
};

}  // namespace PelUI
