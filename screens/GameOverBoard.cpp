#include "screens/GameOverBoard.h"

#include "client/Client.h"
#include "client/analytics/AnalytcsModule.h"
#include "engine/core/CloneRemap.h"
#include "screens/DialogShow.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "screens/ModMenu.h"
#include "screens/TipPanel.h"

namespace bombclear {

void GameOverBoard::Show() {
  uigroup = OverlayDialog("UI/GameOverBoard");
  // A round played to its end is what makes the day count as really played.
  if (PelPlugin::Client::Ins && PelPlugin::Client::Ins->Analytcs)
    PelPlugin::Client::Ins->Analytcs->SetValid();
}

void GameOverBoard::Show(const std::string& result, const std::string& bestTime) {
  Show();
  if (uigroup == nullptr) {
    // Without the dialog the round would stay over with nothing to leave it by: the result goes
    // to a tip and the player to the difficulty list.
    TipPanel::Show(result, {});
    BackToDifficultyList();
    return;
  }
  if (!Ins) return;
  Ins->SetResultText(result);
  Ins->ShowBestTime(bestTime);
}

void GameOverBoard::SetResultText(const std::string& text) {
  if (resultText) resultText->SetText(text);
}

void GameOverBoard::ShowBestTime(const std::string& text) {
  if (bestTimeText) bestTimeText->SetText(text);
}

void GameOverBoard::OnRefreshGameClick() {
  BackOnMainStack();
  if (GameBoard::Ins) GameBoard::Ins->OutRefreshGame();
}

void GameOverBoard::OnNewGame() {
  BackToDifficultyList();
}

void GameOverBoard::BackToDifficultyList() {
  // The list is not on the stack during a round, so this closes every screen.
  if (ModMenu::Ins) ModMenu::Ins->BackTo(DifficultyBoard::uiGroup, true);
  DifficultyBoard::Show();
}

void GameOverBoard::RemapReferences(const engine::CloneMap& map) {
  resultText = engine::Remap(resultText, map);
  bestTimeText = engine::Remap(bestTimeText, map);
}

}  // namespace bombclear
