/*
 * Small helpers that let dialogs open over the main stack, step back on it, and undo the pause
 * made for them.
 */
#include "screens/DialogShow.h"

#include "board/BombClearManager.h"
#include "engine/core/Log.h"
#include "screens/ModMenu.h"

namespace bombclear {

std::shared_ptr<PelUI::UIGroup> OverlayDialog(const std::string& path) {
  if (!ModMenu::Ins) {
    engine::Log::Error("no main screen stack to show ", path, " on");
    return nullptr;
  }
  return ModMenu::Ins->Overlay({"UI/AlphaBlock", path}, {});
}

void ResumePausedRound() {
  BombClearManager* board = BombClearManager::Instance;
  // Testing for Pause keeps a finished round finished: closing a dialog after Over must not set it
  // running again.
  if (board != nullptr && board->curRunState == GameRunState::Pause)
    board->curRunState = GameRunState::Runing;
}

void ResumeRoundPausedFor(const std::shared_ptr<PelUI::UIGroup>& dialog) {
  if (dialog == nullptr) ResumePausedRound();
}

void BackOnMainStack() {
  if (ModMenu::Ins) ModMenu::Ins->Back(true);
}

}  // namespace bombclear
