#include "engine/tween/Tween.h"

#include <algorithm>

namespace engine {

Tween::Tween(float duration, Start start, Apply apply, Alive alive)
    : duration_(std::max(0.0f, duration)),
      start_(std::move(start)),
      apply_(std::move(apply)),
      alive_(std::move(alive)) {}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete) {
    if (alive_ && !alive_()) {
      active_ = false;
      return;
    }
    if (!started_ && start_) start_();
    started_ = true;
    Finish();
    return;
  }
  active_ = false;
}

void Tween::Finish() {
  apply_(1.0f);
  active_ = false;
  if (onComplete_) {
    auto callback = std::move(onComplete_);  // runs once, and may start the next tween
    callback();
  }
}

bool Tween::Advance(float seconds) {
  if (!active_) return false;
  if (alive_ && !alive_()) {
    active_ = false;
    return false;
  }
  if (delay_ > 0) {
    const float used = std::min(delay_, seconds);
    delay_ -= used;
    seconds -= used;
    if (delay_ > 0) return true;
  }
  if (!started_) {
    started_ = true;
    if (start_) start_();
  }
  elapsed_ += seconds;
  if (duration_ <= 0 || elapsed_ >= duration_) {
    Finish();
    return false;
  }
  apply_(Evaluate(ease_, elapsed_ / duration_));
  return true;
}

}  // namespace engine
