/*
 * Plays one described motion on the component's own object. Restart takes the start value, writes
 * it to the object and has Play build a fresh tween towards the end value. ApplyStart must come
 * before Play, because the tween reads its own starting point from the object. tween_ keeps the
 * current run so that a replay or a disable can kill it.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void TweenAnimation::CaptureStart() {
  // Taken once only: a Restart halfway through a motion returns to the first start, not to the
  // halfway value.
  if (captured_) return;
  captured_ = true;
  if (hasStartValue) return;
  Transform& t = transform();
  switch (kind) {
    case Kind::Move: {
      const Vector2 p = t.anchoredPosition();
      startValue = {p.x, p.y, 0};
      break;
    }
    case Kind::Scale:
      startValue = t.localScale();
      break;
    case Kind::Rotate:
      startValue = {t.localRotation(), 0, 0};
      break;
    case Kind::Fade:
      if (auto* group = GetComponent<CanvasGroup>()) {
        startAlpha = group->alpha();
      } else if (auto* graphic = GetComponent<Graphic>()) {
        startAlpha = graphic->color().a;
      }
      break;
  }
}

void TweenAnimation::ApplyStart() {
  Transform& t = transform();
  switch (kind) {
    case Kind::Move:
      t.SetAnchoredPosition({startValue.x, startValue.y});
      break;
    case Kind::Scale:
      t.SetLocalScale(startValue);
      break;
    case Kind::Rotate:
      t.SetLocalRotation(startValue.x);
      break;
    case Kind::Fade:
      if (auto* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(startAlpha);
      } else if (auto* graphic = GetComponent<Graphic>()) {
        Color c = graphic->color();
        c.a = startAlpha;
        graphic->SetColor(c);
      }
      break;
  }
}

void TweenAnimation::Play() {
  // A tween left running would go on writing the same property alongside the new one.
  if (tween_) tween_->Kill();
  Transform& t = transform();
  switch (kind) {
    case Kind::Move:
      tween_ = Tweens::AnchorMove(t, {endValue.x, endValue.y}, duration);
      break;
    case Kind::Scale:
      tween_ = Tweens::Scale(t, endValue, duration);
      break;
    case Kind::Rotate:
      tween_ = Tweens::Rotate(t, endValue.x, duration);
      break;
    case Kind::Fade:
      if (auto* group = GetComponent<CanvasGroup>()) {
        tween_ = Tweens::Fade(*group, endAlpha, duration);
      } else if (auto* graphic = GetComponent<Graphic>()) {
        tween_ = Tweens::Fade(*graphic, endAlpha, duration);
      } else {
        // Nothing to fade: returning here also avoids the null tween_ below.
        tween_ = nullptr;
        return;
      }
      break;
  }
  // The tween is already scheduled, but first advances in a later Update, so these settings arrive
  // in time.
  tween_->SetEase(ease).SetDelay(delay).SetUpdate(ignoreTimeScale);
}

void TweenAnimation::Restart() {
  CaptureStart();
  ApplyStart();
  Play();
}

void TweenAnimation::OnEnable() {
  if (autoPlay) Restart();
}

void TweenAnimation::OnDisable() {
  // Killed without completing, so the object keeps the value it had reached.
  if (tween_) tween_->Kill();
  tween_ = nullptr;
}

}  // namespace engine
