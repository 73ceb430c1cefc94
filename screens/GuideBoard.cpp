#include "screens/GuideBoard.h"

#include "board/Defines.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/DifficultyBoard.h"
#include "screens/ModMenu.h"

namespace bombclear {

void GuideBoard::Show() {
  if (!ModMenu::Ins) {
    engine::Log::Error("no main screen stack to show UI/GuaidenceBoard on");
    return;
  }
  // Without its template the guide is skipped for the difficulty list, so the game can be played.
  if (ModMenu::Ins->Cover({"UI/GuaidenceBoard"}, {}) == nullptr) DifficultyBoard::Show();
}

void GuideBoard::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  if (guides.size() > 0 && guides[0]) guides[0]->SetActive(true);
  if (guides.size() > 1 && guides[1]) guides[1]->SetActive(false);
}

void GuideBoard::OnClick() {
  index += 1;
  if (index > 1) {
    Defines::SetFirstGame(false);
    const bool listWasShown = static_cast<bool>(DifficultyBoard::Ins);
    // Uncovers the list when the guide came from it, and closes every screen otherwise.
    if (ModMenu::Ins) ModMenu::Ins->BackTo(DifficultyBoard::uiGroup, true);
    if (!listWasShown && !DifficultyBoard::Ins) DifficultyBoard::Show();
  }
  ShowPage(index);
}

void GuideBoard::ShowPage(int32_t page) {
  engine::Log::Info("页面：", page);
  for (size_t i = 0; i < guides.size(); ++i) {
    if (guides[i]) guides[i]->SetActive(static_cast<int32_t>(i) == page);
  }
}

void GuideBoard::RemapReferences(const engine::CloneMap& map) {
  for (auto& page : guides) page = engine::Remap(page, map);
}

}  // namespace bombclear
