#pragma once

#include "board/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

namespace bombclear {

// The look of a settings switch: onNode while its toggle is on, offNode while it is off. A toggle
// that chooses a difficulty (difficult other than None) also writes the choice when it turns on:
// into the in-game settings dialog and, for a preset, the preset's size into the stored settings.
// Switching a toggle stores nothing else; the dialog's confirm stores the switches.
class SettingToggle : public engine::ComponentOf<SettingToggle> {
 public:
  GameDifficult difficult = GameDifficult::None;
  engine::Ref<engine::GameObject> onNode;
  engine::Ref<engine::GameObject> offNode;

  void Refresh();
  void SetDifficult();

  engine::Toggle* toggle() const { return _toggle.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowNodes();

  engine::Ref<engine::Toggle> _toggle;
  int listener_ = 0;
};

}  // namespace bombclear
