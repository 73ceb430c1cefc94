#include "engine/core/Frame.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/DestroyQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct Hook {
  Frame::HookId id;
  Frame::Phase phase;
  std::function<void()> run;
};

std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}

void RunHooks(Frame::Phase phase) {
  // A hook may add or remove hooks. Those present when the phase begins run in order, except any
  // removed meanwhile: its owner may be gone. Hooks added meanwhile wait for the next frame.
  std::vector<Frame::HookId> ids;
  for (const Hook& hook : Hooks()) {
    if (hook.phase == phase) ids.push_back(hook.id);
  }
  for (Frame::HookId id : ids) {
    auto& hooks = Hooks();
    auto it = std::find_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks.end()) continue;
    const std::function<void()> run = it->run;  // a copy: the hook may remove itself
    run();
  }
}

}  // namespace

void Frame::Tick(float unscaledSeconds) {
  Time::Advance(unscaledSeconds);
  RunHooks(Phase::Input);
  MainThreadQueue::Drain();
  Lifecycle::StartPendingAll();
  Lifecycle::UpdateAll();
  Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  RunHooks(Phase::AfterUpdate);
  Lifecycle::LateUpdateAll();
  DestroyQueue::Flush();
  RunHooks(Phase::Render);
}

Frame::HookId Frame::AddHook(Phase phase, std::function<void()> hook) {
  static HookId next = 0;
  Hooks().push_back({++next, phase, std::move(hook)});
  return next;
}

void Frame::RemoveHook(HookId id) {
  auto& hooks = Hooks();
  hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; }),
              hooks.end());
}

void Frame::ClearHooks() {
  Hooks().clear();
}

}  // namespace engine
