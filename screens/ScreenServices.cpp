#include "screens/ScreenServices.h"

#include "engine/core/Log.h"
#include "foundation/localization/LocalizedUtil.h"
#include "screens/GameBoard.h"
#include "screens/UISprites.h"
#include "screens/audio/AudioManager.h"

namespace bombclear {

void ScreenServices::ShowFace(const std::string& spriteName) {
  if (GameBoard::Ins) GameBoard::Ins->ShowFace(spriteName);
}

void ScreenServices::ResetFlagImg() {
  if (GameBoard::Ins) GameBoard::Ins->ResetFlagImg();
}

void ScreenServices::SetBombCount(int count) {
  if (GameBoard::Ins) GameBoard::Ins->SetBombCount(count);
}

void ScreenServices::ShowGameOverBoard(const std::string& resultText, const std::string& bestTimeText) {
  engine::Log::Info("round over: ", resultText, ", best time ", bestTimeText);
}

void ScreenServices::ShowWatchAdVideoBoard() {}

void ScreenServices::PlayEffect(const std::string& clipPath) {
  AudioManager::PlayEffect(clipPath);
}

void ScreenServices::SetEffectsMute(bool mute) {
  AudioManager::SetEffectsMute(mute);
}

bool ScreenServices::IsVideoReady(const std::string&) {
  return false;
}

void ScreenServices::ShowInter(const std::string&, std::function<void()>, std::function<void()>) {}

std::string ScreenServices::Localize(const std::string& key) {
  return LocalizedUtil::T(key);
}

engine::SpritePtr ScreenServices::GetSprite(const std::string& name) {
  return UISprite(name);
}

}  // namespace bombclear
