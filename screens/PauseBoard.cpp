/*
 * Opens the pause dialog and offers two ways out, which differ in what becomes of the paused
 * round: OnBackClick resumes it, OnNewGameClick sets its state to None.
 */
#include "screens/PauseBoard.h"

#include "board/BombClearManager.h"
#include "screens/DialogShow.h"
#include "screens/DifficultyBoard.h"
#include "screens/ScreenServices.h"

namespace bombclear {

void PauseBoard::Show() {
  ResumeRoundPausedFor(OverlayDialog("UI/PauseBoard"));
}

void PauseBoard::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  ShowBanner();
}

void PauseBoard::OnBackClick() {
  ResumePausedRound();
  BackOnMainStack();
}

void PauseBoard::OnNewGameClick() {
  BombClearManager* board = BombClearManager::Instance;
  // Only a round in Pause is dropped; any other state is left as it is.
  if (board != nullptr && board->curRunState == GameRunState::Pause) board->curRunState = GameRunState::None;
  BackOnMainStack();
  DifficultyBoard::Show();
}

}  // namespace bombclear
