#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks, played as one tween. Append puts a tween after everything so
// far, Join runs it alongside the last appended or joined one, Insert places it at a time; intervals
// add waiting time and callbacks run when the timeline passes their time. Events at the same time
// happen in the order they were added, and a large frame step still runs every step of the
// timeline in order, so each tween starts from the value the one before it left. Sequences run
// linearly: easing belongs to their tweens. A tween put in a sequence leaves the frame's running
// list; killing, completing or restarting the sequence does so to its tweens.
class Sequence final : public Tween {
 public:
  Sequence();

  Sequence& Append(const TweenPtr& tween);
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(float atSeconds, const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 protected:
  void Begin() override;
  void Seek(float local) override;
  void Rewind() override;

 private:
  struct Item {
    float at;
    TweenPtr tween;                  // a tween, or
    std::function<void()> callback;  // a callback
    bool done = false;               // finished, fired, or its target is gone
  };

  void Add(float at, const TweenPtr& tween);
  // Brings every item to timeline time `t`; false when the sequence was stopped or restarted meanwhile.
  bool StepTo(float t);

  std::vector<Item> items_;
  float lastStart_ = 0;  // where the last appended or joined tween starts
  float reached_ = -1;   // the timeline time shown last; -1 before the first step
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
