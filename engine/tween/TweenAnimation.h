#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// One animation of a template's object, described in the template: what it animates, towards
// which value, how long, after what delay, with what easing. It plays when the object is enabled
// (if autoPlay) and replays from its beginning with Restart(), which screens call when shown.
class TweenAnimation : public ComponentOf<TweenAnimation> {
 public:
  enum class Kind { Move, Scale, Rotate, Fade };

  Kind kind = Kind::Scale;
  Vector3 endValue = Vector3::one();  // Move: anchored position; Scale: scale; Rotate: z degrees in x
  float endAlpha = 1;                 // Fade: the CanvasGroup's alpha, else the Graphic's
  float duration = 0.3f;
  float delay = 0;
  Ease ease = kDefaultEase;
  bool autoPlay = true;
  bool ignoreTimeScale = false;
  // The start of the motion: from here to the end value. Taken from the object when first played,
  // unless the template sets it.
  bool hasStartValue = false;
  Vector3 startValue;
  float startAlpha = 0;

  // Puts the object at the start and plays forward from there.
  void Restart();
  bool IsPlaying() const { return tween_ != nullptr && tween_->IsActive(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Play();
  void CaptureStart();
  void ApplyStart();

  TweenPtr tween_;
  bool captured_ = false;
};

}  // namespace engine
