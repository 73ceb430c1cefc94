#pragma once

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Starts tweens and advances all of them once per frame.
class Tweens {
 public:
  // Scales `target` from its scale at the first frame of the tween to `to` over `duration` seconds.
  static TweenPtr Scale(Transform& target, Vector3 to, float duration);
  // A general tween: `start` runs at the first frame, `apply` receives eased progress 0..1;
  // `alive` (optional) tells whether the target still exists.
  static TweenPtr Add(float duration, Tween::Start start, Tween::Apply apply, Tween::Alive alive = {});

  static void Update(float scaledSeconds, float unscaledSeconds);
  static void KillAll();
  static size_t ActiveCount();
};

}  // namespace engine
