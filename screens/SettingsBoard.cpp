/*
 * Opens the in-game settings dialog and handles its two exits. Both return to the main stack, but
 * only OK stores the switches, reading them before the dialog closes.
 */
#include "screens/SettingsBoard.h"

#include "board/BombClearManager.h"
#include "screens/GameBoard.h"

namespace bombclear {

void SettingsBoard::Show() {
  uiGroup = OverlayDialog("UI/SettingsGameBoard");
  ResumeRoundPausedFor(uiGroup);
}

void SettingsBoard::OnOKClick() {
  if (!GameBoard::Ins) return;
  if (BombClearManager::Instance != nullptr) BombClearManager::Instance->curRunState = GameRunState::Runing;
  StoreSwitches();
  BackOnMainStack();
}

void SettingsBoard::OnBackClick() {
  ResumePausedRound();
  BackOnMainStack();
}

}  // namespace bombclear
