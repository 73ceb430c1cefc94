/*
 * Moves one animation along its own clock: Advance adds the frame's time, and GoTo turns the new
 * position into a start, a Seek and, at the end, a Complete. Kill and Restart raise epoch_, so a
 * GoTo still on the stack can tell that a callback has stopped or restarted the tween and skips
 * the completion.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace engine {

Tween::Tween(float duration, Start start, Apply apply, Alive alive)
    : duration_(duration > 0 ? duration : 0),  // NaN too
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
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetTarget(const void* target, TweenProperty property) {
  target_ = target;
  property_ = property;
  return *this;
}

void Tween::Begin() {
  if (start_) start_();
}

void Tween::Seek(float local) {
  if (!apply_) return;
  // The first test keeps a zero duration from being divided by, and ends the motion on exactly 1.
  apply_(duration_ <= 0 || local >= duration_ ? 1.0f : Evaluate(ease_, local / duration_));
}

void Tween::Rewind() {
  if (apply_) apply_(Evaluate(ease_, 0));
}

void Tween::GoTo(float position) {
  const float end = delay_ + duration_;
  position_ = std::clamp(position, 0.0f, end);
  if (position_ < delay_) return;
  if (!started_) {
    started_ = true;
    Begin();
    if (!active_) return;  // killed by its own start (a sequence's callback at time 0)
  }
  const unsigned epoch = epoch_;
  // With delay 0.2 and duration 0.3, position 0.35 seeks to 0.15, half the motion.
  Seek(position_ - delay_);
  if (active_ && epoch == epoch_ && position_ >= end) Complete();
}

void Tween::Complete() {
  // Cleared before the callback, so that a Restart made inside it stays in force.
  active_ = false;
  if (onComplete_) {
    const auto callback = onComplete_;  // a copy: the callback may replace it or start a new tween
    callback();
  }
}

bool Tween::Advance(float seconds) {
  if (!active_) return false;
  if (!TargetAlive()) {
    active_ = false;
    return false;
  }
  GoTo(position_ + (seconds > 0 ? seconds : 0));
  return active_;
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  ++epoch_;
  if (complete && TargetAlive()) {
    GoTo(delay_ + duration_);  // runs what is left of it, then the completion
    return;
  }
  active_ = false;
}

void Tween::Restart() {
  if (sequence_ != nullptr) return;
  ++epoch_;
  // started_ stays set, so Begin is not run again and the first start value is reused.
  if (started_ && TargetAlive()) Rewind();
  position_ = 0;
  active_ = true;
  if (!scheduled_) Tweens::Schedule(shared_from_this());
}

}  // namespace engine
