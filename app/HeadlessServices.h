#pragma once

#include "board/BoardServices.h"
#include "engine/assets/AtlasLoader.h"
#include "engine/core/Log.h"

namespace bombclear::app {

// What the board talks to while the game runs without its screens: sprites come from the atlas
// "UI", texts are their keys, no advertisement is ever ready, and what a screen would show is
// written to the log instead.
class HeadlessServices final : public BoardServices {
 public:
  void ShowFace(const std::string&) override {}
  void ResetFlagImg() override {}
  void SetBombCount(int) override {}
  void ShowGameOverBoard(const std::string& result, const std::string& bestTime) override {
    engine::Log::Info("round over: ", result, ", best time ", bestTime);
  }
  void ShowWatchAdVideoBoard() override {}
  void PlayEffect(const std::string&) override {}
  void SetEffectsMute(bool) override {}
  bool IsVideoReady(const std::string&) override { return false; }
  void ShowInter(const std::string&, std::function<void()>, std::function<void()>) override {}
  std::string Localize(const std::string& key) override { return key; }
  engine::SpritePtr GetSprite(const std::string& name) override { return engine::AtlasLoader::FindSprite("UI/" + name); }
};

}  // namespace bombclear::app
