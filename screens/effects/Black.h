#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "screens/ui/Singleton.h"

namespace bombclear {

// A full-display black layer that screens fade in from. It hides itself when it wakes.
class Black : public PelUI::Singleton<Black> {
 public:
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  engine::TweenPtr s;  // the running fade

  // Stops the running fade, shows the layer opaque, fades it out over `duration`, then hides it
  // and calls `done`.
  void FadeIn(float duration, std::function<void()> done);

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
