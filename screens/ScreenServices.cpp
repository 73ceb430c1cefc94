/*
 * Forwards the board's calls to the screens, audio, texts, sprites and advertising module. Targets
 * are looked up again on each call and never kept, so a screen or client may come and go between
 * calls. The in-game screen and the advertising module are checked for null here; the other calls
 * go straight to static or free functions.
 */
#include "screens/ScreenServices.h"

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "engine/core/Log.h"
#include "foundation/localization/LocalizedUtil.h"
#include "screens/GameBoard.h"
#include "screens/GameOverBoard.h"
#include "screens/UISprites.h"
#include "screens/WatchAdVideoBoard.h"
#include "screens/audio/AudioManager.h"

namespace bombclear {

// Either step can give null, the client itself or its module, so callers test the result before
// use.
PelPlugin::AdsModule* Ads() {
  return PelPlugin::Client::Ins ? PelPlugin::Client::Ins->Ads.get() : nullptr;
}

void ShowBanner() {
  if (PelPlugin::AdsModule* ads = Ads()) ads->ShowBanner("");
}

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
  GameOverBoard::Show(resultText, bestTimeText);
}

void ScreenServices::ShowWatchAdVideoBoard() {
  WatchAdVideoBoard::Show();
}

void ScreenServices::PlayEffect(const std::string& clipPath) {
  AudioManager::PlayEffect(clipPath);
}

void ScreenServices::SetEffectsMute(bool mute) {
  AudioManager::SetEffectsMute(mute);
}

// Without a module the answer is false, the same as for a video that is not ready.
bool ScreenServices::IsVideoReady(const std::string& placement) {
  PelPlugin::AdsModule* ads = Ads();
  return ads != nullptr && ads->IsVideoReady(placement);
}

void ScreenServices::ShowInter(const std::string& placement, std::function<void()> onStart,
                               std::function<void()> onFinish) {
  PelPlugin::AdsModule* ads = Ads();
  // Neither callback runs on this path, so a caller must not depend on onFinish to carry on.
  if (ads == nullptr) return;
  ads->ShowInter(
      placement,
      [onStart = std::move(onStart)](PelPlugin::Data::Json::JObjectRef) {
        if (onStart) onStart();
      },
      [onFinish = std::move(onFinish)](PelPlugin::Data::Json::JObjectRef) {
        if (onFinish) onFinish();
      });
}

std::string ScreenServices::Localize(const std::string& key) {
  return LocalizedUtil::T(key);
}

engine::SpritePtr ScreenServices::GetSprite(const std::string& name) {
  return UISprite(name);
}

}  // namespace bombclear
