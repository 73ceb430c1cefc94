/*
 * Opens the menu settings dialog and handles its two exits. OK works in a fixed order: switches,
 * closing, difficulty, language and last the restart, so everything is stored before the game
 * restarts.
 */
#include "screens/SettingsOutBoard.h"

#include <string>

#include "client/Client.h"
#include "engine/core/Log.h"
#include "foundation/storage/PlayerPrefsAES.h"

namespace bombclear {

void SettingsOutBoard::Show() {
  uiGroup = OverlayDialog("UI/SettingsOutBoard");
}

void SettingsOutBoard::OnOKClick() {
  StoreSwitches();
  BackOnMainStack();
  // gameDifficult was read from the stored value when the dialog was shown, so this writes only if
  // one of the two has changed since.
  if (Defines::Difficulty() != static_cast<int>(gameDifficult))
    Defines::SetDifficulty(static_cast<int>(gameDifficult));
  if (!languageController) return;
  // An absent choice differs from every name, so the first confirm always stores one.
  const std::string chosen = PelPlugin::Localization::LanguageName(languageController->curLanguage);
  using PelPlugin::Security::PlayerPrefsAES;
  if (PlayerPrefsAES::GetString("_curLanguage") == chosen) return;
  PlayerPrefsAES::SetString("_curLanguage", chosen);
  // The language is already stored at this point, so a missing client costs only the immediate
  // restart.
  if (!PelPlugin::Client::Ins) {
    engine::Log::Error("language ", chosen, " stored; without a client the game cannot restart into it now");
    return;
  }
  PelPlugin::Client::Ins->RestartGame();
}

void SettingsOutBoard::OnBackClick() {
  BackOnMainStack();
}

}  // namespace bombclear
