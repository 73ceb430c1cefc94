#pragma once

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Transform;

// Starts tweens and advances all of them once per frame. Each animation below takes the value it
// starts from at its first frame and stops silently when its target is destroyed.
class Tweens {
 public:
  // Scales `target` from its scale at the first frame of the tween to `to` over `duration` seconds.
  static TweenPtr Scale(Transform& target, Vector3 to, float duration);
  // Moves the local position (the rectangle's pivot relative to its parent's) to `to`.
  static TweenPtr LocalMove(Transform& target, Vector3 to, float duration);
  // Moves the anchored position (the pivot relative to its anchors) to `to`.
  static TweenPtr AnchorMove(Transform& target, Vector2 to, float duration);
  // Turns the local rotation (degrees about z) to `degrees`, the short or long way as the numbers say.
  static TweenPtr Rotate(Transform& target, float degrees, float duration);
  // Fades a graphic's colour alpha, or a canvas group's alpha, to `alpha`.
  static TweenPtr Fade(Graphic& target, float alpha, float duration);
  static TweenPtr Fade(CanvasGroup& target, float alpha, float duration);
  // Changes a graphic's whole colour, alpha included.
  static TweenPtr ColorTo(Graphic& target, Color to, float duration);
  // A general tween: `start` runs at the first frame, `apply` receives eased progress 0..1;
  // `alive` (optional) tells whether the target still exists.
  static TweenPtr Add(float duration, Tween::Start start, Tween::Apply apply, Tween::Alive alive = {});
  // An empty sequence, running from the next frame; fill it at once.
  static SequencePtr NewSequence();

  // Stops the running tweens of `target` (of one property, or all of them with Custom), completing
  // them first with `complete`. Returns how many it stopped.
  static size_t Kill(const void* target, TweenProperty property = TweenProperty::Custom,
                     bool complete = false);
  static bool IsTweening(const void* target, TweenProperty property = TweenProperty::Custom);

  static void Update(float scaledSeconds, float unscaledSeconds);
  static void KillAll();
  static size_t ActiveCount();

 private:
  friend class Tween;
  // Puts a tween (back) in the running list.
  static void Schedule(const TweenPtr& tween);
};

}  // namespace engine
