#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace bombclear {

// Put on a button: each click plays AudioClipPath on the audio manager's effects player.
class AutoAudioBtn : public engine::ComponentOf<AutoAudioBtn> {
 public:
  AutoAudioBtn() = default;
  // A copy listens to its own button once it wakes, not to the original's.
  AutoAudioBtn(const AutoAudioBtn& other)
      : ComponentOf<AutoAudioBtn>(other), AudioClipPath(other.AudioClipPath) {}

  std::string AudioClipPath = "Audio/button";

  void OnClick();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::UIEvent<>::Id listener_ = 0;
};

}  // namespace bombclear
