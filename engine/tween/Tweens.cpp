#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<TweenPtr>& Running() {
  static std::vector<TweenPtr> running;
  return running;
}

}  // namespace

TweenPtr Tweens::Add(float duration, Tween::Start start, Tween::Apply apply, Tween::Alive alive) {
  auto tween = std::make_shared<Tween>(duration, std::move(start), std::move(apply), std::move(alive));
  Running().push_back(tween);
  return tween;
}

TweenPtr Tweens::Scale(Transform& target, Vector3 to, float duration) {
  Ref<Transform> ref(&target);
  auto from = std::make_shared<Vector3>(target.localScale());
  return Add(
      duration, [ref, from] { *from = ref->localScale(); },
      [ref, from, to](float t) {
        ref->SetLocalScale({Lerp(from->x, to.x, t), Lerp(from->y, to.y, t), Lerp(from->z, to.z, t)});
      },
      [ref] { return static_cast<bool>(ref); });
}

void Tweens::Update(float scaledSeconds, float unscaledSeconds) {
  // Completions may start tweens: those join the list and run from the next frame.
  const std::vector<TweenPtr> now = Running();
  for (const TweenPtr& tween : now) {
    tween->Advance(tween->ignoresTimeScale() ? unscaledSeconds : scaledSeconds);
  }
  auto& running = Running();
  running.erase(
      std::remove_if(running.begin(), running.end(), [](const TweenPtr& t) { return !t->IsActive(); }),
      running.end());
}

void Tweens::KillAll() {
  // Marked dead as well as dropped: an Update in progress still holds them in its copy of the list.
  std::vector<TweenPtr> running;
  running.swap(Running());
  for (const TweenPtr& tween : running) tween->Kill();
}

size_t Tweens::ActiveCount() {
  return static_cast<size_t>(
      std::count_if(Running().begin(), Running().end(), [](const TweenPtr& t) { return t->IsActive(); }));
}

}  // namespace engine
