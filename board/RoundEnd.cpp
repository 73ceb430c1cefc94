// The end of a round: the win test, the one revive, the reveal and the round-end sequence, best
// times and unlock progress, and the play clock.
#include <cstdio>
#include <string>

#include "board/BoardServices.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "board/Element.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace bombclear {

namespace {
constexpr float kClockLimit = 3599;  // 59:59
// Length of each of the two round-end zooms, to kRoundEndZoom and back, so CloseRound runs about
// one second after the round ends.
constexpr float kZoomSeconds = 0.5f;
}  // namespace

void BombClearManager::IsGameOver() {
  if (!markedElement.empty()) {
    for (const Element* flagged : markedElement) {
      if (flagged->elementTag == ElementTag::FlagBombFalse) return;  // no win while a flag is wrong
    }
    const int flags = static_cast<int>(markedElement.size());
    // Resurrence shows that a flagged cell leaves notOpenedCount, so the sum counts flagged and
    // unflagged closed cells together: with numberBombFixe at 10, 3 flags and 7 other closed cells
    // win. Ten flags, none of them wrong, win as well, whatever is still closed.
    if (notOpenedCount + flags == numberBombFixe || flags == numberBombFixe) {
      GameOverHandle(GameState::Win);
      return;
    }
  }
  // Reached when the flags decide nothing. One closed cell tagged neither Bomb nor FlagBombFalse
  // is still to be opened, so the round goes on.
  for (const Element* cell : elementsArray.cells()) {
    if (cell->elementState == ElementState::NotOpened && cell->elementTag != ElementTag::FlagBombFalse &&
        cell->elementTag != ElementTag::Bomb) {
      return;
    }
  }
  GameOverHandle(GameState::Win);
}

// Keeps the mine for Resurrence before choosing. The revive needs more than 5 on the clock and a
// ready video, so at exactly 5 the round is lost.
void BombClearManager::MineReached(Element* mine) {
  resurrenceElement = mine;
  if (curCountDown > 5 && BoardServices::Get().IsVideoReady("")) {
    IsResurrence();
  } else {
    GameOverHandle(GameState::Failure);
  }
}

void BombClearManager::IsResurrence() {
  if (isResurrence) {
    GameOverHandle(GameState::Failure);
    return;
  }
  // Spent when the offer is made, not when it is accepted, so the next mine goes straight to
  // Failure.
  isResurrence = true;
  curRunState = GameRunState::Pause;
  BoardServices::Get().ShowWatchAdVideoBoard();
}

// Turns the mine that was hit into a correct flag, with the tag, list entry and counters that
// IsGameOver reads kept in step.
void BombClearManager::Resurrence() {
  Element* mine = resurrenceElement;
  if (mine == nullptr) return;
  mine->elementTag = ElementTag::FlagBombReal;
  mine->elementState = ElementState::Flaged;
  mine->cbState = ClickButtonState::Flag;
  markedElement.push_back(mine);
  notOpenedCount -= 1;
  TotalBomb -= 1;
  BoardServices::Get().SetBombCount(TotalBomb);
  mine->ShowImage(ElementTag::FlagBombReal);
  // Must come before IsGameOver: the new flag can complete the win, and the Over set by
  // GameOverHandle would then be overwritten.
  curRunState = GameRunState::Runing;
  IsGameOver();
}

void BombClearManager::GameOverHandle(GameState state) {
  BoardServices& services = BoardServices::Get();
  curRunState = GameRunState::Over;
  if (state == GameState::Win) {
    // Leaves CompleteDiff one above the difficulty won unless it was higher already: from 0, a win
    // at 2 raises it to 2 and then to 3; with 3 stored, a win at 1 changes nothing.
    if (Defines::CompleteDiff() < Defines::Difficulty()) Defines::SetCompleteDiff(Defines::Difficulty());
    if (Defines::CompleteDiff() == Defines::Difficulty())
      Defines::SetCompleteDiff(Defines::CompleteDiff() + 1);
    services.ShowFace("i_emoji_win");
  } else {
    services.ShowFace("i_emoji_lose");
    services.PlayEffect("Audio/game_minebomb");
    for (Element* cell : elementsArray.cells()) {
      if (cell->elementTag == ElementTag::FlagBombFalse || cell->elementTag == ElementTag::FlagBombRealShow) {
        cell->ShowSprite("i_cells_sign_error_02");
      } else if (cell->elementTag == ElementTag::Bomb) {
        const std::string& shown = cell->shownSprite();
        // A mine already showing either picture keeps it, and its scale too.
        if (shown != "i_bombs_off" && shown != "i_bombs_on") {
          cell->ShowSprite("i_bombs_off");
          cell->ResetElementScale(0.8f);
        }
      }
    }
  }
  if (!parent) {
    CloseRound(state);
    return;
  }
  // A short zoom of the board, then the round-end screen.
  const engine::Vector3 zoomed = parent->localScale() * kRoundEndZoom;
  // The tweens finish in later frames, when the manager or its board may be gone, so each callback
  // checks the reference before using it.
  engine::Ref<BombClearManager> self(this);
  engine::Tweens::Scale(*parent, zoomed, kZoomSeconds)->OnComplete([self, state] {
    if (!self || !self->parent) return;
    engine::Tweens::Scale(*self->parent, engine::Vector3::one(), kZoomSeconds)->OnComplete([self, state] {
      if (self) self->CloseRound(state);
    });
  });
}

void BombClearManager::CloseRound(GameState state) {
  BoardServices& services = BoardServices::Get();
  if (parent) parent->SetLocalPosition(engine::Vector3::zero());
  const bool won = state == GameState::Win;
  services.ShowGameOverBoard(services.Localize(won ? "UI_GAMEOVER_WIN" : "UI_GAMEOVER_LOSE"),
                             ShowBestTime(won));
  if (curCountDown > 3) {
    // The first callback mutes effects and stops game time; the second undoes both, so time stands
    // still until it runs.
    services.ShowInter(
        "game_over",
        [] {
          BoardServices::Get().SetEffectsMute(true);
          engine::Time::SetTimeScale(0);
        },
        [] {
          engine::Time::SetTimeScale(1);
          BoardServices::Get().SetEffectsMute(false);
        });
  }
}

// Picks the getter and setter of the current difficulty, so one path serves all four, and returns
// the record as text. On a win it also stores a better time, so calling it is not a pure read.
std::string BombClearManager::ShowBestTime(bool isWin) {
  int (*get)() = nullptr;
  void (*set)(int) = nullptr;
  switch (Defines::Difficulty()) {
    case 0:
      get = Defines::EasyBestTime, set = Defines::SetEasyBestTime;
      break;
    case 1:
      get = Defines::NormalBestTime, set = Defines::SetNormalBestTime;
      break;
    case 2:
      get = Defines::HardBestTime, set = Defines::SetHardBestTime;
      break;
    case 3:
      get = Defines::ExpertBestTime, set = Defines::SetExpertBestTime;
      break;
    default:
      return "--";
  }
  int record = get();
  if (isWin) {
    // Whole seconds only: 62.9 counts as 62, which replaces a record of 75 and shows as "01:02".
    const int t = static_cast<int>(curCountDown);
    // A win under one second is no record (0 means none), so it must not replace a real one.
    if (t >= 1 && (record == 0 || t < record)) {
      record = t;
      set(record);
    }
  }
  if (record == 0) return "--";
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", record / 60, record % 60);
  return text;
}

// Adds at most one second per call, however long the frame was, and holds the clock at kClockLimit
// once it gets there.
void BombClearManager::CountDownTimer() {
  totalTime += engine::Time::deltaTime();
  if (totalTime >= 1) {
    totalTime = 0;  // the fraction above a second is dropped
    curCountDown = curCountDown + 1 < kClockLimit ? curCountDown + 1 : kClockLimit;
  }
}

}  // namespace bombclear
