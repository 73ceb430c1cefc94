#pragma once

#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace bombclear {

// Everything the rules need from the layers above them: the in-game screen, the round-end and
// revive dialogs, the effects player, the advertising module, localized text and the sprite atlas.
// The screens and the client implement it; tests use a recording implementation. The board never
// reaches those layers any other way.
class BoardServices {
 public:
  virtual ~BoardServices() = default;

  // The in-game screen (GameBoard): the face, the dig/flag switch back to dig, the mine counter.
  virtual void ShowFace(const std::string& spriteName) = 0;
  virtual void ResetFlagImg() = 0;
  virtual void SetBombCount(int count) = 0;

  // The round-end dialog (GameOverBoard.Show) with its two texts, and the revive offer
  // (WatchAdVideoBoard.Show).
  virtual void ShowGameOverBoard(const std::string& resultText, const std::string& bestTimeText) = 0;
  virtual void ShowWatchAdVideoBoard() = 0;

  // The audio manager's effects player (MusicPlayer): a one-shot clip by resource path, and mute.
  virtual void PlayEffect(const std::string& clipPath) = 0;
  virtual void SetEffectsMute(bool mute) = 0;

  // The advertising module (AdsModule): rewarded-video readiness and the interstitial, whose start
  // and finish actions run when the advertisement starts and ends.
  virtual bool IsVideoReady(const std::string& placement) = 0;
  virtual void ShowInter(const std::string& placement, std::function<void()> onStart,
                         std::function<void()> onFinish) = 0;

  // Localized text of a key, and a sprite of the atlas "UI" by name (null when absent).
  virtual std::string Localize(const std::string& key) = 0;
  virtual engine::SpritePtr GetSprite(const std::string& name) = 0;

  // The implementation the board uses, set before the board's scene is built. Until one is set the
  // board talks to a silent one (no screen, no video ready, keys as their own text, no sprites).
  static BoardServices& Get();
  static void Set(BoardServices* services);
};

}  // namespace bombclear
