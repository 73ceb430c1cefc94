/*
 * Links the in-game screen to the board controller in m_game. Button handlers either start a new
 * round there or pause the round and open a dialog, while Update copies the clock into the number
 * displays each frame. The chosen tool is kept in isClearBomb and passed to the controller by
 * Flag. Most object references may be empty and are checked before use, so a template can leave
 * parts out. Handlers that depend on the round's state read it from BombClearManager::Instance.
 */
#include "screens/GameBoard.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystemActions.h"
#include "screens/ModMenu.h"
#include "screens/PauseBoard.h"
#include "screens/ScreenServices.h"
#include "screens/SettingsBoard.h"
#include "screens/UISprites.h"

namespace bombclear {

void GameBoard::Show() {
  if (!ModMenu::Ins) return;
  uiGroup = ModMenu::Ins->Cover({"UI/GameBoard"}, {});
}

void GameBoard::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  if (bombCount) bombCount->SetIsShowThreeNum(true);
  ShowBanner();
}

void GameBoard::Start() {
  // The listeners belong to the buttons and may be called after this screen is gone, so they go
  // through a checked Ref instead of a bare this.
  engine::Ref<GameBoard> self(this);
  if (settingButton) {
    settingButton->onClick().AddListener([self] {
      if (self) self->OnSettingClick();
    });
  }
  if (btnReStart) {
    btnReStart->onClick().AddListener([self] {
      if (self) self->RefreshGame();
    });
  }
}

void GameBoard::Update() {
  if (!m_game) return;
  const float t = m_game->curCountDown;
  // Both parts are cut to whole numbers: 125.7 seconds give 2 minutes and 5 seconds.
  if (minute) minute->SetContent(static_cast<int32_t>(t / 60));
  if (second) second->SetContent(static_cast<int32_t>(std::fmod(t, 60.0f)));
}

void GameBoard::ShowFace(const std::string& name) {
  if (btnReStartImg) btnReStartImg->SetSprite(UISprite(name));
}

void GameBoard::SetBombCount(int count) {
  if (bombCount) bombCount->SetContent(count);
}

void GameBoard::ResetFlagImg() {
  isClearBomb = true;
  for (const engine::Ref<engine::Toggle>& toggle : flagToggles) {
    // The toggle is recognised by its object's name, so renaming "chanzi" in the template breaks
    // this and the choice made in Flag.
    if (toggle) toggle->SetIsOn(toggle->gameObject().name() == "chanzi");
  }
}

void GameBoard::ReStartHandle() {
  if (m_game) m_game->ReStart();
}

void GameBoard::RefreshGame() {
  // The check for Over lives here and not in OutRefreshGame, so the round-end dialog can still
  // replay a finished round.
  if (BombClearManager::Instance != nullptr && BombClearManager::Instance->curRunState == GameRunState::Over)
    return;
  OutRefreshGame();
}

void GameBoard::OutRefreshGame() {
  if (!m_game) return;
  // The round is initialised before the grid is refreshed from it.
  m_game->InitGame();
  m_game->RefreshGrid();
}

bool GameBoard::PauseUnlessOver() {
  BombClearManager* board = BombClearManager::Instance;
  // With no board there is nothing to pause, yet the result is true, so the caller still opens its
  // dialog.
  if (board == nullptr) return true;
  if (board->curRunState == GameRunState::Over) return false;
  // Just a running round changes to Pause. Any other state stays, so ResumePausedRound will later
  // restart nothing that was not paused.
  if (board->curRunState == GameRunState::Runing) board->curRunState = GameRunState::Pause;
  return true;
}

void GameBoard::OnSettingClick() {
  if (!PauseUnlessOver()) return;
  PauseBoard::Show();
}

void GameBoard::OnDifficultClick() {
  if (!PauseUnlessOver()) return;
  SettingsBoard::Show();
}

void GameBoard::Flag() {
  if (BombClearManager::Instance != nullptr && BombClearManager::Instance->curRunState == GameRunState::Over)
    return;
  // All toggles are visited, since a switch of tools changes two marks: one appears and the other
  // disappears. If no toggle is on, for instance halfway through a switch, isClearBomb keeps its
  // last value and the tool does not change.
  for (const engine::Ref<engine::Toggle>& toggle : flagToggles) {
    if (!toggle) continue;
    engine::GameObject& object = toggle->gameObject();
    // The mark is the toggle's first child by position, so the order of children in the template
    // matters.
    engine::GameObject* mark = object.childCount() > 0 ? object.child(0) : nullptr;
    if (toggle->isOn()) {
      if (object.name() == "chanzi") isClearBomb = true;
      if (object.name() == "flag") isClearBomb = false;
      if (mark != nullptr) mark->SetActive(true);
    } else if (mark != nullptr) {
      mark->SetActive(false);
    }
  }
  if (m_game) m_game->currentOpState = isClearBomb ? OperationState::ClearBomb : OperationState::MackFlag;
}

void GameBoard::RemapReferences(const engine::CloneMap& map) {
  // Every reference field is passed through the clone map and stored back. A new Ref member needs
  // its own line here as well as a reader in Register.
  settingButton = engine::Remap(settingButton, map);
  m_game = engine::Remap(m_game, map);
  btnReStart = engine::Remap(btnReStart, map);
  btnReStartImg = engine::Remap(btnReStartImg, map);
  minute = engine::Remap(minute, map);
  second = engine::Remap(second, map);
  bombCount = engine::Remap(bombCount, map);
  for (engine::Ref<engine::Toggle>& toggle : flagToggles) toggle = engine::Remap(toggle, map);
}

void GameBoard::Register() {
  engine::ComponentRegistry::Register<GameBoard>("GameBoard", [](GameBoard& screen,
                                                                 engine::TemplateFields& f) {
    f.Reference("settingButton", [&screen](engine::GameObject* o) {
      screen.settingButton = o->GetComponent<engine::Button>();
    });
    f.Reference("m_game",
                [&screen](engine::GameObject* o) { screen.m_game = o->GetComponent<BombClearManager>(); });
    f.Reference("btnReStart",
                [&screen](engine::GameObject* o) { screen.btnReStart = o->GetComponent<engine::Button>(); });
    f.Reference("btnReStartImg", [&screen](engine::GameObject* o) {
      screen.btnReStartImg = o->GetComponent<engine::Image>();
    });
    f.Reference("minute",
                [&screen](engine::GameObject* o) { screen.minute = o->GetComponent<ImageNumber>(); });
    f.Reference("second",
                [&screen](engine::GameObject* o) { screen.second = o->GetComponent<ImageNumber>(); });
    f.Reference("bombCount",
                [&screen](engine::GameObject* o) { screen.bombCount = o->GetComponent<ImageNumber>(); });
    const std::vector<std::string> toggles = f.Strings("flagToggles");
    // Sized before the setters are queued, because they write by index; two names give slots 0 and
    // 1 in template order.
    screen.flagToggles.resize(toggles.size());
    for (size_t i = 0; i < toggles.size(); ++i) {
      f.pending().push_back({toggles[i], "flagToggles", [&screen, i](engine::GameObject* o) {
                               screen.flagToggles[i] = o->GetComponent<engine::Toggle>();
                             }});
    }
  });
  // These names are what templates bind to. Flag has to be bound to the value change of the tool
  // toggles, as Start adds listeners to the two buttons alone.
  engine::UIActions::Register("GameBoard", "Flag", &GameBoard::Flag);
  engine::UIActions::Register("GameBoard", "OnDifficultClick", &GameBoard::OnDifficultClick);
  engine::UIActions::Register("GameBoard", "OnSettingClick", &GameBoard::OnSettingClick);
  engine::UIActions::Register("GameBoard", "RefreshGame", &GameBoard::RefreshGame);
}

}  // namespace bombclear
