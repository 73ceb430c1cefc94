/*
 * Reveals a screen by fading an opaque layer to opacity 0; one tween runs at a time, and a new
 * fade replaces it.
 */
#include "screens/effects/Black.h"

#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace bombclear {

void Black::Awake() {
  Singleton::Awake();
  if (!CanvasGroup) CanvasGroup = GetComponent<engine::CanvasGroup>();
  gameObject().SetActive(false);
}

void Black::FadeIn(float duration, std::function<void()> done) {
  if (s) s->Kill();
  s = nullptr;
  if (!CanvasGroup) return;
  gameObject().SetActive(true);
  CanvasGroup->SetAlpha(1);
  engine::Ref<Black> self(this);
  s = engine::Tweens::Fade(*CanvasGroup, 0, duration);
  s->OnComplete([self, done = std::move(done)] {
    // Hidden before `done` runs, so a new fade started from `done` is not switched off again.
    if (self) self->gameObject().SetActive(false);
    if (done) done();
  });
}

void Black::RemapReferences(const engine::CloneMap& map) {
  CanvasGroup = engine::Remap(CanvasGroup, map);
}

}  // namespace bombclear
