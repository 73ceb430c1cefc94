#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace bombclear {

// The round-end dialog over the in-game screen: the result, the best time of the level, and the
// choice between another round of the same size and the difficulty list.
class GameOverBoard : public PelUI::SingleUiBehaviour<GameOverBoard> {
 public:
  static inline std::shared_ptr<PelUI::UIGroup> uigroup;

  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Text> bestTimeText;

  // Lays the dimmer and "UI/GameOverBoard" over the main stack and keeps the group. The round end
  // then fills the two texts through Ins.
  static void Show();
  // Show, then the two texts: the round end's one call.
  static void Show(const std::string& result, const std::string& bestTime);

  void SetResultText(const std::string& text);
  void ShowBestTime(const std::string& text);

  // Replay: the dialog closes and a new round of the same size starts on the same in-game screen.
  void OnRefreshGameClick();
  // New game: every screen closes and the difficulty list is the only page.
  void OnNewGame();

 protected:
  static void BackToDifficultyList();
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
