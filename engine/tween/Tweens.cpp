/*
 * Keeps the list of running tweens and advances them once per Update. The property functions hand
 * a getter, a setter and a mix function to PropertyTween, which builds the tween through Add, and
 * Schedule puts it in the list. Update then sweeps out tweens that finished, were killed or joined
 * a sequence. Callbacks may reach back into this list, so the loops that advance or kill tweens
 * walk a copy or a list swapped out beforehand.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

std::vector<TweenPtr>& Running() {
  static std::vector<TweenPtr> running;
  return running;
}

Vector3 Lerp3(Vector3 a, Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// A tween of one value of a component: `get` reads it when the tween starts, `set` writes the
// interpolated value. The component is held weakly.
template <typename T, typename Value, typename Get, typename Set, typename Mix>
TweenPtr PropertyTween(T& target, TweenProperty property, Value to, float duration, Get get, Set set,
                       Mix mix) {
  // The start and apply functions dereference ref unchecked; they rely on Tween asking the alive
  // function first.
  Ref<T> ref(&target);
  // Shared because the start function writes it and the apply function reads it. The value read
  // here is replaced when the motion begins: if a scale was 1 at creation and 1.5 once the delay
  // is over, a tween to 2 starts from 1.5.
  auto from = std::make_shared<Value>(get(target));
  TweenPtr tween = Tweens::Add(
      duration, [ref, from, get] { *from = get(*ref); },
      [ref, from, to, set, mix](float t) { set(*ref, mix(*from, to, t)); },
      [ref] { return static_cast<bool>(ref); });
  tween->SetTarget(&target, property);
  return tween;
}

// Custom works as a wildcard here, matching tweens of every property. A null target matches
// nothing, so tweens that were given no target cannot be found this way.
bool Matches(const Tween& tween, const void* target, TweenProperty property) {
  return tween.IsActive() && !tween.inSequence() && tween.target() == target && target != nullptr &&
         (property == TweenProperty::Custom || tween.property() == property);
}

}  // namespace

TweenPtr Tweens::Add(float duration, Tween::Start start, Tween::Apply apply, Tween::Alive alive) {
  auto tween = std::make_shared<Tween>(duration, std::move(start), std::move(apply), std::move(alive));
  Schedule(tween);
  return tween;
}

SequencePtr Tweens::NewSequence() {
  auto sequence = std::make_shared<Sequence>();
  // Scheduled while still empty, with length 0: it would complete at the next Update, so fill it
  // before then.
  Schedule(sequence);
  return sequence;
}

// Does not look at scheduled_ itself, so callers must: a tween listed twice would advance twice
// per Update.
void Tweens::Schedule(const TweenPtr& tween) {
  tween->scheduled_ = true;
  Running().push_back(tween);
}

TweenPtr Tweens::Scale(Transform& target, Vector3 to, float duration) {
  return PropertyTween(
      target, TweenProperty::Scale, to, duration, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, Lerp3);
}

TweenPtr Tweens::LocalMove(Transform& target, Vector3 to, float duration) {
  return PropertyTween(
      target, TweenProperty::Position, to, duration, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, Lerp3);
}

TweenPtr Tweens::AnchorMove(Transform& target, Vector2 to, float duration) {
  return PropertyTween(
      target, TweenProperty::Position, to, duration, [](Transform& t) { return t.anchoredPosition(); },
      [](Transform& t, Vector2 v) { t.SetAnchoredPosition(v); },
      [](Vector2 a, Vector2 b, float t) {
        return Vector2{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
      });
}

TweenPtr Tweens::Rotate(Transform& target, float degrees, float duration) {
  return PropertyTween(
      target, TweenProperty::Rotation, degrees, duration, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, float v) { t.SetLocalRotation(v); }, Lerp);
}

TweenPtr Tweens::Fade(Graphic& target, float alpha, float duration) {
  return PropertyTween(
      target, TweenProperty::Alpha, alpha, duration, [](Graphic& g) { return g.color().a; },
      [](Graphic& g, float a) {
        // The colour is read afresh at each step, so changes made to red, green and blue during
        // the fade survive.
        Color c = g.color();
        c.a = a;
        g.SetColor(c);
      },
      Lerp);
}

TweenPtr Tweens::Fade(CanvasGroup& target, float alpha, float duration) {
  return PropertyTween(
      target, TweenProperty::Alpha, alpha, duration, [](CanvasGroup& g) { return g.alpha(); },
      [](CanvasGroup& g, float a) { g.SetAlpha(a); }, Lerp);
}

// Writes alpha as well, so if a Fade runs on the same graphic, the one later in the list decides
// the alpha shown.
TweenPtr Tweens::ColorTo(Graphic& target, Color to, float duration) {
  return PropertyTween(
      target, TweenProperty::Color, to, duration, [](Graphic& g) { return g.color(); },
      [](Graphic& g, Color c) { g.SetColor(c); },
      [](Color a, Color b, float t) {
        return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
      });
}

size_t Tweens::Kill(const void* target, TweenProperty property, bool complete) {
  // A copy: completions may start or kill tweens.
  const std::vector<TweenPtr> running = Running();
  size_t killed = 0;
  for (const TweenPtr& tween : running) {
    // Tested when the loop gets there, not when the copy is made: a tween that an earlier
    // completion has stopped no longer matches and is not counted.
    if (!Matches(*tween, target, property)) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

bool Tweens::IsTweening(const void* target, TweenProperty property) {
  return std::any_of(Running().begin(), Running().end(),
                     [&](const TweenPtr& t) { return Matches(*t, target, property); });
}

void Tweens::Update(float scaledSeconds, float unscaledSeconds) {
  // Completions may start tweens: those join the list and run from the next frame.
  const std::vector<TweenPtr> now = Running();
  for (const TweenPtr& tween : now) {
    if (tween->inSequence()) continue;  // its sequence drives it
    tween->Advance(tween->ignoresTimeScale() ? unscaledSeconds : scaledSeconds);
  }
  // The sweep works on the live list, so tweens started during the loop are kept, as is one that
  // its own completion restarted.
  auto& running = Running();
  std::erase_if(running, [](const TweenPtr& t) {
    const bool drop = !t->IsActive() || t->inSequence();
    // Lets a later Restart put the tween back in the list.
    if (drop) t->scheduled_ = false;
    return drop;
  });
}

void Tweens::KillAll() {
  // Marked dead as well as dropped: an Update in progress still holds them in its copy of the list.
  std::vector<TweenPtr> running;
  running.swap(Running());
  for (const TweenPtr& tween : running) {
    tween->scheduled_ = false;
    tween->Kill();
  }
}

size_t Tweens::ActiveCount() {
  // Killed tweens stay listed until the next sweep, so the list's size would count too many. A
  // sequence counts as one, without its members.
  return static_cast<size_t>(std::count_if(Running().begin(), Running().end(), [](const TweenPtr& t) {
    return t->IsActive() && !t->inSequence();
  }));
}

}  // namespace engine
