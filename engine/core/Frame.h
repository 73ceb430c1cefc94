#pragma once

#include <functional>

namespace engine {

// One frame of the engine, in a fixed order:
//   time → Input hooks (events, pointer dispatch) → work posted from other threads
//   (MainThreadQueue) → Start of new components → Update →
//   tweens → AfterUpdate hooks (web requests, timers) → LateUpdate → deferred destroys →
//   Render hooks.
// The app calls Tick once per displayed frame; tests call it with fixed steps.
class Frame {
 public:
  enum class Phase { Input, AfterUpdate, Render };
  using HookId = int;

  static void Tick(float unscaledSeconds);
  static HookId AddHook(Phase phase, std::function<void()> hook);
  static void RemoveHook(HookId id);
  static void ClearHooks();
};

}  // namespace engine
