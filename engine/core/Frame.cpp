#include "engine/core/Frame.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/DestroyQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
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
  const std::vector<Hook> hooks = Hooks();  // a hook may add or remove hooks
  for (const Hook& hook : hooks) {
    if (hook.phase == phase) hook.run();
  }
}

}  // namespace

void Frame::Tick(float unscaledSeconds) {
  Time::Advance(unscaledSeconds);
  RunHooks(Phase::Input);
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
