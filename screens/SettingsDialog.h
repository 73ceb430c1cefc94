#pragma once

#include <memory>

#include "board/BoardTypes.h"
#include "board/Defines.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "screens/DialogShow.h"
#include "screens/LanguageController.h"
#include "screens/ScreenServices.h"
#include "screens/SettingToggle.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace bombclear {

// What the in-game and the menu settings dialogs share: the sound and vibration switches, the
// language drop-down and the difficulty choice, all filled from the stored settings when the
// dialog is shown. The switches take effect only through a dialog's confirm.
template <typename T>
class SettingsDialog : public PelUI::SingleUiBehaviour<T> {
 public:
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;

  engine::Ref<engine::Toggle> soundToggle;
  engine::Ref<engine::Toggle> pushToggle;
  engine::Ref<LanguageController> languageController;
  GameDifficult gameDifficult = GameDifficult::None;

  void OnUIShow(const PelUI::UIArgs& args) override {
    PelUI::SingleUiBehaviour<T>::OnUIShow(args);
    if (languageController) languageController->RefreshLanguage();
    gameDifficult = static_cast<GameDifficult>(Defines::Difficulty());
    RefreshUI();
    ShowBanner();
  }

  // The two switches show the stored sound and vibration settings.
  void RefreshUI() {
    ShowSwitch(soundToggle.get(), Defines::Sound_On());
    ShowSwitch(pushToggle.get(), Defines::Viberate_On());
  }

 protected:
  SettingsDialog() = default;
  SettingsDialog(const SettingsDialog&) = default;

  void Start() override { RefreshUI(); }

  // The switches as the player left them, into the stored settings.
  void StoreSwitches() {
    if (soundToggle) Defines::SetSound_On(soundToggle->isOn());
    if (pushToggle) Defines::SetViberate_On(pushToggle->isOn());
  }

  void RemapReferences(const engine::CloneMap& map) override {
    soundToggle = engine::Remap(soundToggle, map);
    pushToggle = engine::Remap(pushToggle, map);
    languageController = engine::Remap(languageController, map);
  }

 private:
  static void ShowSwitch(engine::Toggle* toggle, bool on) {
    if (toggle == nullptr) return;
    toggle->SetIsOnWithoutNotify(on);
    if (auto* look = toggle->gameObject().template GetComponent<SettingToggle>()) look->Refresh();
  }
};

}  // namespace bombclear
