/*
 * Runs a delayed busy layer. Show activates the object at zero opacity and starts a timer whose
 * callback begins the fade-in; Update turns the spinner once the opacity is above zero. Hide and
 * OnDisable both go through Stop, which clears timer, fade and opacity together.
 */
#include "screens/WaitTip.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace bombclear {

namespace {
constexpr float kSpinDegreesPerSecond = -270;  // clockwise
}  // namespace

void WaitTip::Awake() {
  Singleton::Awake();
  if (!CanvasGroup) CanvasGroup = GetComponent<engine::CanvasGroup>();
  gameObject().SetActive(false);
}

void WaitTip::Show() {
  WaitTip* tip = Ins.get();
  if (tip == nullptr) return;
  tip->gameObject().SetActive(true);
  // A repeated Show drops the running timer and any fade, so the one-second wait starts afresh
  // from opacity 0.
  tip->Stop();
  engine::Ref<WaitTip> self(tip);
  tip->routine = engine::Tweens::NewSequence();
  tip->routine->AppendInterval(1).AppendCallback([self] {
    if (!self) return;
    self->gameObject().SetActive(true);
    if (self->CanvasGroup) {
      engine::Tweens::Fade(*self->CanvasGroup, 1, 0.1f)->SetUpdate(true);
    }
  });
  tip->routine->SetUpdate(true);  // real time: an advertisement may have stopped the game's clock
}

void WaitTip::Hide() {
  if (WaitTip* tip = Ins.get()) {
    tip->gameObject().SetActive(false);
    tip->Stop();
  }
}

void WaitTip::Update() {
  if (spinner && CanvasGroup && CanvasGroup->alpha() > 0) {
    // Unscaled time keeps the spinner turning while the time scale is 0; a frame of 0.1 s turns it
    // by -27 degrees.
    spinner->SetLocalRotation(spinner->localRotation() +
                              kSpinDegreesPerSecond * engine::Time::unscaledDeltaTime());
  }
}

void WaitTip::OnDisable() {
  Stop();
}

void WaitTip::Stop() {
  if (routine) routine->Kill();
  routine = nullptr;
  if (CanvasGroup) {
    // The fade is started by the timer's callback and is not part of the sequence, so killing
    // `routine` alone would leave it raising the opacity.
    engine::Tweens::Kill(CanvasGroup.get());
    CanvasGroup->SetAlpha(0);
  }
}

void WaitTip::RemapReferences(const engine::CloneMap& map) {
  CanvasGroup = engine::Remap(CanvasGroup, map);
  spinner = engine::Remap(spinner, map);
}

void WaitTip::Register() {
  engine::ComponentRegistry::Register<WaitTip>("WaitTip", [](WaitTip& tip, engine::TemplateFields& f) {
    f.Reference("CanvasGroup",
                [&tip](engine::GameObject* o) { tip.CanvasGroup = o->GetComponent<engine::CanvasGroup>(); });
    f.Reference("spinner", [&tip](engine::GameObject* o) { tip.spinner = &o->transform(); });
  });
}

}  // namespace bombclear
