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
  BombClearManager* board = BombClearManager::Instance;
  if (board != nullptr && board->curRunState == GameRunState::Pause)
    board->curRunState = GameRunState::Runing;
  BackOnMainStack();
}

}  // namespace bombclear
