#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Sequence;

// What a tween animates on its target, so that one kind can be stopped without the others
// (a button's position feedback must not stop its scale feedback).
enum class TweenProperty { Custom, Scale, Position, Rotation, Alpha, Color };

// One running animation. It advances with the frame (scaled time unless told otherwise), applies
// eased progress through its setter, and runs its completion once each time it reaches the end.
// The value it starts from is taken when it first runs, after its delay. A tween whose target is
// gone stops silently, without completing. A tween put in a sequence is driven by the sequence.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Apply = std::function<void(float easedProgress)>;
  using Start = std::function<void()>;  // captures the start value when the tween first runs
  using Alive = std::function<bool()>;

  Tween(float duration, Start start, Apply apply, Alive alive);
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& OnComplete(std::function<void()> callback);
  Tween& SetEase(Ease ease);
  Tween& SetUpdate(bool ignoreTimeScale);  // true: unscaled time
  Tween& SetDelay(float seconds);
  Tween& SetTarget(const void* target, TweenProperty property);

  // Stops it; with `complete`, jumps to the end and runs the completion first.
  void Kill(bool complete = false);
  // Back to its beginning (the values it started from) and running forward again, whether it was
  // running, finished or killed. A tween inside a sequence is restarted with its sequence.
  void Restart();

  bool IsActive() const { return active_; }
  bool ignoresTimeScale() const { return ignoreTimeScale_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  // Seconds since it was started or restarted, its delay included, up to delay + duration.
  float position() const { return position_; }
  const void* target() const { return target_; }
  TweenProperty property() const { return property_; }
  bool inSequence() const { return sequence_ != nullptr; }

  // Advances by `seconds`; returns false once the tween is finished or killed.
  bool Advance(float seconds);

 protected:
  // The first time it reaches its start (after the delay): take the values to start from.
  virtual void Begin();
  // Shows the state at `local` seconds into its motion, 0..duration.
  virtual void Seek(float local);
  // Puts the target back as it was when the tween began.
  virtual void Rewind();

  float duration_;

 private:
  friend class Sequence;
  friend class Tweens;

  bool TargetAlive() const { return !alive_ || alive_(); }
  // Moves to `position` seconds since its start (delay included), running its start, applying its
  // progress and completing when it gets to the end.
  void GoTo(float position);
  void Complete();

  float delay_ = 0;
  float position_ = 0;
  bool started_ = false;
  bool active_ = true;
  bool scheduled_ = false;  // in the running list of Tweens
  bool ignoreTimeScale_ = false;
  Ease ease_ = kDefaultEase;
  const void* target_ = nullptr;
  TweenProperty property_ = TweenProperty::Custom;
  Sequence* sequence_ = nullptr;  // the sequence that drives it, if any
  unsigned epoch_ = 0;            // changes on every kill and restart
  Start start_;
  Apply apply_;
  Alive alive_;
  std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
