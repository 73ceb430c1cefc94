#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace bombclear {

// The revive offer after a dug mine: watch a rewarded video to turn the mine into a flag and play
// on, or decline and lose the round. The decline button appears after about three seconds and the
// offer declines itself after about eleven; both counts stand still while the game's time does
// (during the video).
class WatchAdVideoBoard : public PelUI::SingleUiBehaviour<WatchAdVideoBoard> {
 public:
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;

  float countTime = 0;
  int32_t totalTime = 0;
  bool isWatch = false;
  bool isOver = false;
  engine::Ref<engine::Button> closeBtn;

  // Lays the dimmer and "UI/WatchAdVideoBoard" over the main stack; keeps the group.
  static void Show();

  void OnUIShow(const PelUI::UIArgs& args) override;

  // The watch button: plays the rewarded video "game_resurrence".
  void OnClickWatchAD();
  // Declines: the round ends as lost and the offer closes.
  void ClosePanelDonotAD();
  // Revives: the mine becomes a flag, the round runs on and the offer closes.
  void ClosePanelWatchedAD();

 protected:
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool closed_ = false;          // the offer has been answered; later answers are ignored
  bool videoRequested_ = false;  // a video was asked for; the watch button waits for its answer
};

}  // namespace bombclear
