/*
 * Ties visual effects to the stack's show and resume notifications: a fade through the shared
 * Black layer, or a restart of the object's own tweens.
 */
#include "screens/effects/UIFadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "screens/effects/Black.h"

namespace bombclear {
namespace {

constexpr float kFadeSeconds = 0.5f;

void FadeFromBlack() {
  if (Black::Ins) Black::Ins->FadeIn(kFadeSeconds, nullptr);
}

}  // namespace

void UIFadeIn::OnUIShow(const PelUI::UIArgs&) {
  if (!onlyOnResume) FadeFromBlack();
}

void UIFadeIn::OnUIResume(bool fromCover) {
  // An overlay leaving passes false and causes no fade; onlyOnResume plays no part here.
  if (fromCover) FadeFromBlack();
}

void TweenOnUIShow::OnUIShow(const PelUI::UIArgs&) {
  for (const auto& component : gameObject().components()) {
    if (auto* animation = dynamic_cast<engine::TweenAnimation*>(component.get())) animation->Restart();
  }
}

}  // namespace bombclear
