#pragma once

#include <functional>
#include <string>

#include "board/BoardServices.h"

namespace PelPlugin {
class AdsModule;
}

namespace bombclear {

// The client's advertising module, or null while there is no client or it has not made its
// modules yet. Screens call it whether or not the client has finished initialising.
PelPlugin::AdsModule* Ads();
// The banner, with the empty placement name, when there is an advertising module.
void ShowBanner();

// The board's outward calls in the running game: the in-game screen (GameBoard), the round-end
// and revive dialogs, the audio manager's effects player, the client's advertising module, the
// localized texts and the atlas "UI". A screen that is not shown, or a client without its module,
// makes the call do nothing (no video is ready then).
class ScreenServices final : public BoardServices {
 public:
  void ShowFace(const std::string& spriteName) override;
  void ResetFlagImg() override;
  void SetBombCount(int count) override;
  void ShowGameOverBoard(const std::string& resultText, const std::string& bestTimeText) override;
  void ShowWatchAdVideoBoard() override;
  void PlayEffect(const std::string& clipPath) override;
  void SetEffectsMute(bool mute) override;
  bool IsVideoReady(const std::string& placement) override;
  void ShowInter(const std::string& placement, std::function<void()> onStart,
                 std::function<void()> onFinish) override;
  std::string Localize(const std::string& key) override;
  engine::SpritePtr GetSprite(const std::string& name) override;
};

}  // namespace bombclear
