#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

// One running animation. It advances with the frame (scaled time unless told otherwise), applies
// eased progress through its setter, and runs its completion once when it reaches the end. A tween
// whose target is gone stops silently, without completing.
class Tween {
 public:
  using Apply = std::function<void(float easedProgress)>;
  using Start = std::function<void()>;  // captures the start value when the tween first runs
  using Alive = std::function<bool()>;

  Tween(float duration, Start start, Apply apply, Alive alive);

  Tween& OnComplete(std::function<void()> callback);
  Tween& SetEase(Ease ease);
  Tween& SetUpdate(bool ignoreTimeScale);  // true: unscaled time
  Tween& SetDelay(float seconds);

  // Stops it; with `complete`, jumps to the end and runs the completion first.
  void Kill(bool complete = false);
  bool IsActive() const { return active_; }
  bool ignoresTimeScale() const { return ignoreTimeScale_; }
  float duration() const { return duration_; }

  // Advances by `seconds`; returns false once the tween is finished or killed.
  bool Advance(float seconds);

 private:
  void Finish();

  float duration_;
  float elapsed_ = 0;
  float delay_ = 0;
  bool started_ = false;
  bool active_ = true;
  bool ignoreTimeScale_ = false;
  Ease ease_ = kDefaultEase;
  Start start_;
  Apply apply_;
  Alive alive_;
  std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
