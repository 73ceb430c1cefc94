/*
 * Decides what a level entry looks like and what a tap on it does, both from the progress kept in
 * Defines. A tap ends in one of three ways: a locked entry may show a tip, newly gained progress
 * is recorded, or the level is stored and a round started on the in-game screen.
 */
#include "screens/DifficultyItem.h"

#include "board/Defines.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystemActions.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LocalizedUtil.h"
#include "screens/DifficultyBoard.h"
#include "screens/GameBoard.h"
#include "screens/ModMenu.h"
#include "screens/TipPanel.h"

namespace bombclear {

void DifficultyItem::ShowItem() {
  const bool open = Defines::CompleteDiff() >= unlockIndex;
  if (unLockItem) unLockItem->SetActive(open);
  if (lockItem) lockItem->SetActive(!open);
}

void DifficultyItem::OnClick() {
  const int c = Defines::CompleteDiff();
  const int m = Defines::CurDifficulty();
  if (unlockIndex > c) {
    engine::Log::Info("compeltediff:", c);
    // The tip depends on the progress, not on the entry tapped: with c = 1, entries needing 2 and
    // 3 both show UI_UNLOCK_HARD.
    if (c == 1) TipPanel::Show(LocalizedUtil::T(LString::UI_UNLOCK_HARD), {});
    if (c == 2) TipPanel::Show(LocalizedUtil::T(LString::UI_UNLOCK_EXPERT), {});
    return;
  }
  // This branch starts no round. With c = 2 and m = 1 it passes 3 to SetCurDifficulty and
  // refreshes this entry.
  if (c > m) {
    Defines::SetCurDifficulty(c + 1);
    ShowItem();
    return;
  }
  if (ModMenu::Ins) ModMenu::Ins->BackTo(GameBoard::uiGroup, true);
  // The level must be stored before ReStartHandle, which starts a round at the stored level.
  Defines::SetDifficulty(unlockIndex);
  // Ins is tested again after Show, because opening the page can fail and leave no instance.
  if (!GameBoard::Ins) GameBoard::Show();
  if (GameBoard::Ins) {
    GameBoard::Ins->ReStartHandle();
  } else if (!DifficultyBoard::Ins) {
    DifficultyBoard::Show();  // no in-game screen to show (its template is broken): back to the list
  }
}

void DifficultyItem::Register() {
  using engine::GameObject;
  engine::ComponentRegistry::Register<DifficultyItem>("DifficultyItem", [](DifficultyItem& item,
                                                                           engine::TemplateFields& f) {
    item.unlockIndex = f.Int("unlockIndex", item.unlockIndex);
    f.Reference("lockItem", [&item](GameObject* o) { item.lockItem = o; });
    f.Reference("unLockItem", [&item](GameObject* o) { item.unLockItem = o; });
    f.Reference("clickBtn", [&item](GameObject* o) { item.clickBtn = o->GetComponent<engine::Button>(); });
  });
  engine::UIActions::Register("DifficultyItem", "OnClick", &DifficultyItem::OnClick);
}

void DifficultyItem::RemapReferences(const engine::CloneMap& map) {
  lockItem = engine::Remap(lockItem, map);
  unLockItem = engine::Remap(unLockItem, map);
  clickBtn = engine::Remap(clickBtn, map);
}

}  // namespace bombclear
