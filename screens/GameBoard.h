#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/BombClearManager.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "screens/ImageNumber.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace bombclear {

// The screen a round is played on: the board controller with its scroll view, and around it the
// header (play clock as minutes and seconds, mine counter, face button, pause and settings
// buttons) and the two tool toggles that switch taps between digging ("chanzi") and flagging
// ("flag"). The rules reach it through ShowFace, SetBombCount and ResetFlagImg.
class GameBoard : public PelUI::SingleUiBehaviour<GameBoard> {
 public:
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;

  engine::Ref<engine::Button> settingButton;  // may be absent
  engine::Ref<BombClearManager> m_game;
  engine::Ref<engine::Button> btnReStart;  // the face button; may be absent
  engine::Ref<engine::Image> btnReStartImg;
  bool isClearBomb = true;
  engine::Ref<ImageNumber> minute;
  engine::Ref<ImageNumber> second;
  engine::Ref<ImageNumber> bombCount;
  std::vector<engine::Ref<engine::Toggle>> flagToggles;

  // Covers the main stack with a new page of "UI/GameBoard"; keeps the group in uiGroup.
  static void Show();

  // The face button's image becomes the sprite `name` of the atlas "UI".
  void ShowFace(const std::string& name);
  void SetBombCount(int count);
  // Back to digging: the "chanzi" toggle on, every other one off.
  void ResetFlagImg();
  // A new round at the stored level.
  void ReStartHandle();
  // The face button: a new round of the same size, unless the round is over.
  void RefreshGame();
  // The round-end dialog's replay: a new round of the same size, whatever the state.
  void OutRefreshGame();
  // The pause button: pauses a running round and opens the pause dialog.
  void OnSettingClick();
  // The second header button: pauses a running round and opens the in-game settings dialog.
  void OnDifficultClick();
  // Every tool toggle's value change: the marks follow the toggles, the tap mode the choice.
  void Flag();

  void OnUIShow(const PelUI::UIArgs& args) override;

  static void Register();

 protected:
  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // False, with nothing done, when the round is over.
  bool PauseUnlessOver();
};

}  // namespace bombclear
