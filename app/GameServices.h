#pragma once

#include "board/BoardServices.h"
#include "engine/assets/AtlasLoader.h"
#include "engine/core/Log.h"
#include "screens/audio/AudioManager.h"

namespace bombclear::app {

// What the board talks to in the running game. The sound effects go to the audio manager of the
// main scene and sprites come from the atlas "UI". The in-game screen, the round-end and revive
// dialogs and the advertising module are not part of this build yet: what they would show is
// written to the log, no rewarded video is ever ready, and texts are their keys.
class GameServices final : public BoardServices {
 public:
  void ShowFace(const std::string&) override {}
  void ResetFlagImg() override {}
  void SetBombCount(int) override {}
  void ShowGameOverBoard(const std::string& result, const std::string& bestTime) override {
    engine::Log::Info("round over: ", result, ", best time ", bestTime);
  }
  void ShowWatchAdVideoBoard() override {}
  void PlayEffect(const std::string& clip) override { AudioManager::PlayEffect(clip); }
  void SetEffectsMute(bool mute) override { AudioManager::SetEffectsMute(mute); }
  bool IsVideoReady(const std::string&) override { return false; }
  void ShowInter(const std::string&, std::function<void()>, std::function<void()>) override {}
  std::string Localize(const std::string& key) override { return key; }
  engine::SpritePtr GetSprite(const std::string& name) override {
    if (atlas_ == nullptr)
      atlas_ = engine::AtlasLoader::Load("UI");  // once: cells ask for sprites all the time
    return atlas_ != nullptr ? atlas_->GetSprite(name) : nullptr;
  }

 private:
  std::shared_ptr<const engine::SpriteAtlas> atlas_;
};

}  // namespace bombclear::app
