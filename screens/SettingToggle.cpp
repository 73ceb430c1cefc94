/*
 * Keeps a switch's two nodes in step with its toggle and passes on a chosen difficulty. Awake
 * subscribes to the toggle, and each change then runs Refresh, which repaints and, for a
 * difficulty toggle that is on, writes the choice. SettingsDialog also calls Refresh directly,
 * because it sets its switches without notifying listeners.
 */
#include "screens/SettingToggle.h"

#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "screens/SettingsBoard.h"

namespace bombclear {

void SettingToggle::Awake() {
  _toggle = GetComponent<engine::Toggle>();
  if (!_toggle) return;
  engine::Ref<SettingToggle> self(this);
  // The listener holds a Ref and tests it, so a call after this component is gone does nothing.
  listener_ = _toggle->onValueChanged().AddListener([self](bool) {
    if (self) self->Refresh();
  });
  ShowNodes();  // the look of the template's value; only a change chooses a difficulty
}

void SettingToggle::OnDestroy() {
  if (_toggle) _toggle->onValueChanged().RemoveListener(listener_);
}

void SettingToggle::ShowNodes() {
  const bool on = _toggle && _toggle->isOn();
  if (onNode) onNode->SetActive(on);
  if (offNode) offNode->SetActive(!on);
}

void SettingToggle::Refresh() {
  ShowNodes();
  const bool on = _toggle && _toggle->isOn();
  // A toggle turning off writes nothing; the choice comes from the one turning on.
  if (difficult == GameDifficult::None || !on) return;
  if (difficult == GameDifficult::Custom) {
    Defines::SetIsCustom(true);
    if (SettingsBoard::Ins) SettingsBoard::Ins->gameDifficult = GameDifficult::Custom;
    // Custom returns before SetRowColumn, so no preset size is applied.
    return;
  }
  Defines::SetIsCustom(false);
  SetDifficult();
}

void SettingToggle::SetDifficult() {
  // A difficulty toggle always writes into the in-game settings dialog, whichever dialog it is on.
  if (SettingsBoard::Ins) SettingsBoard::Ins->gameDifficult = difficult;
  if (BombClearManager::Instance != nullptr) BombClearManager::Instance->SetRowColumn();
}

// _toggle needs no remapping, as Awake looks it up on the component's own object.
void SettingToggle::RemapReferences(const engine::CloneMap& map) {
  onNode = engine::Remap(onNode, map);
  offNode = engine::Remap(offNode, map);
}

}  // namespace bombclear
