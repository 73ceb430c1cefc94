#pragma once

#include "screens/ui/SingleUiBehaviour.h"

namespace bombclear {

// The pause dialog over the in-game screen: resume the round, or leave it for the difficulty list.
class PauseBoard : public PelUI::SingleUiBehaviour<PauseBoard> {
 public:
  // Lays the dimmer and "UI/PauseBoard" over the main stack.
  static void Show();

  void OnUIShow(const PelUI::UIArgs& args) override;

  // Resume: a paused round runs again. Then the dialog closes.
  void OnBackClick();
  // New game: a paused round is dropped, the dialog closes and the difficulty list covers the
  // in-game screen; choosing a level there comes back to the same in-game screen.
  void OnNewGameClick();
};

}  // namespace bombclear
