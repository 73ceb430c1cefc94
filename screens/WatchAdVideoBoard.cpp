#include "screens/WatchAdVideoBoard.h"

#include "board/BombClearManager.h"
#include "client/ads/AdsModule.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "screens/DialogShow.h"
#include "screens/ScreenServices.h"
#include "screens/audio/AudioManager.h"

namespace bombclear {

using PelPlugin::Data::Json::JObjectRef;

void WatchAdVideoBoard::Show() {
  uiGroup = OverlayDialog("UI/WatchAdVideoBoard");
  if (uiGroup != nullptr) return;
  // No offer can be made: the mine ends the round as it would without a video.
  if (BombClearManager* board = BombClearManager::Instance) {
    board->curRunState = GameRunState::Over;
    board->GameOverHandle(GameState::Failure);
  }
}

void WatchAdVideoBoard::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  if (closeBtn) closeBtn->gameObject().SetActive(false);
}

void WatchAdVideoBoard::Update() {
  if (isOver) return;
  countTime += engine::Time::deltaTime();
  if (countTime < 1) return;
  totalTime += 1;
  if (totalTime >= 3 && !isWatch) {
    isWatch = true;
    if (closeBtn) closeBtn->gameObject().SetActive(true);
  }
  if (totalTime >= 11) {
    isOver = true;
    ClosePanelDonotAD();
  }
  countTime = 0;  // the fraction above a second is dropped
}

void WatchAdVideoBoard::OnClickWatchAD() {
  if (closed_ || videoRequested_) return;
  PelPlugin::AdsModule* ads = Ads();
  if (ads == nullptr) {
    engine::Log::Error("revive: no advertising module, the video cannot play");
    ClosePanelDonotAD();
    return;
  }
  videoRequested_ = true;
  engine::Ref<WatchAdVideoBoard> self(this);
  ads->ShowVideo(
      "game_resurrence",
      [](const JObjectRef&) {
        engine::Time::SetTimeScale(0);
        AudioManager::SetEffectsMute(true);
      },
      [self](const JObjectRef& result) {
        // Only "Status" as the JSON boolean true rewards: not the number 1, not an absent member.
        const bool rewarded = PelPlugin::AdsModule::IsRewarded(result);
        // The offer may have gone meanwhile (the scene was reloaded); the game's time comes back anyway.
        if (self) {
          self->videoRequested_ = false;
          if (rewarded) {
            self->ClosePanelWatchedAD();
          } else {
            self->ClosePanelDonotAD();
          }
        }
        AudioManager::SetEffectsMute(false);
        engine::Time::SetTimeScale(1);
      });
}

// Both answers close the offer before the board goes on: a board that ends the round at once (one
// without its grid container skips the zoom) shows the round-end dialog, which the step back must
// not take for the offer.
void WatchAdVideoBoard::ClosePanelDonotAD() {
  if (closed_) return;
  closed_ = true;
  BackOnMainStack();
  if (BombClearManager* board = BombClearManager::Instance) {
    board->curRunState = GameRunState::Over;
    board->GameOverHandle(GameState::Failure);
  }
}

void WatchAdVideoBoard::ClosePanelWatchedAD() {
  if (closed_) return;
  closed_ = true;
  BackOnMainStack();
  if (BombClearManager* board = BombClearManager::Instance) board->Resurrence();
}

void WatchAdVideoBoard::RemapReferences(const engine::CloneMap& map) {
  closeBtn = engine::Remap(closeBtn, map);
}

}  // namespace bombclear
