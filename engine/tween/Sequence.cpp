#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Sequence::Sequence() : Tween(0, nullptr, nullptr, nullptr) {
  SetEase(Ease::Linear);
}

void Sequence::Add(float at, const TweenPtr& tween) {
  if (tween == nullptr) return;
  if (tween.get() == this || tween->sequence_ != nullptr) {
    Log::Error("Sequence: a tween can belong to one sequence only");
    return;
  }
  tween->sequence_ = this;
  at = at > 0 ? at : 0;
  items_.push_back({at, tween, nullptr});
  duration_ = std::max(duration_, at + tween->delay() + tween->duration());
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  lastStart_ = duration_;
  Add(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  Add(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  Add(atSeconds, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seconds > 0) duration_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(duration_, std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (!callback) return *this;
  atSeconds = atSeconds > 0 ? atSeconds : 0;
  items_.push_back({atSeconds, nullptr, std::move(callback)});
  duration_ = std::max(duration_, atSeconds);
  return *this;
}

void Sequence::Begin() {
  reached_ = -1;
}

bool Sequence::StepTo(float t) {
  const unsigned epoch = epoch_;
  for (Item& item : items_) {
    if (item.done || item.at > t) continue;
    if (item.callback) {
      item.done = true;
      const auto callback = item.callback;  // a copy: the callback may change the sequence
      callback();
    } else if (!item.tween->active_ || !item.tween->TargetAlive()) {
      item.done = true;  // killed on its own, or its target is gone: the rest of the timeline goes on
    } else {
      item.tween->GoTo(t - item.at);
      if (!item.tween->active_) item.done = true;
    }
    if (!active_ || epoch != epoch_) return false;
  }
  return true;
}

void Sequence::Seek(float local) {
  // Every start, end and callback time passed since the last step, in time order, then `local`.
  std::vector<float> stops;
  for (const Item& item : items_) {
    if (item.done) continue;
    const float start = item.at;
    const float end = item.tween ? item.at + item.tween->delay() + item.tween->duration() : item.at;
    for (float s : {start, end}) {
      if (s > reached_ && s < local) stops.push_back(s);
    }
  }
  std::sort(stops.begin(), stops.end());
  stops.push_back(local);
  for (float t : stops) {
    reached_ = t;
    if (!StepTo(t)) return;
  }
}

void Sequence::Rewind() {
  // Latest first, so that each target ends up with the value it had before the whole sequence.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->done = false;
    if (!it->tween) continue;
    Tween& tween = *it->tween;
    if (tween.started_ && tween.TargetAlive()) tween.Rewind();
    ++tween.epoch_;
    tween.position_ = 0;
    tween.active_ = true;
  }
  reached_ = -1;
}

}  // namespace engine
