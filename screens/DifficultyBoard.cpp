/*
 * Runs the level list page: Show puts it on the main stack, and OnUIShow brings the entries up to
 * date and then asks for the banner. The settings and help buttons open their own dialogs and
 * leave this page's state alone. Register also covers the entry and slider types that the page's
 * template uses.
 */
#include "screens/DifficultyBoard.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/CloneRemap.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystemActions.h"
#include "screens/GuideBoard.h"
#include "screens/ModMenu.h"
#include "screens/ScreenServices.h"
#include "screens/SettingsOutBoard.h"
#include "screens/SliderController.h"

namespace bombclear {

void DifficultyBoard::Show() {
  if (!ModMenu::Ins) return;
  // The stored group is replaced on every call that gets this far; without a main stack the
  // previous one stays.
  uiGroup = ModMenu::Ins->Cover({"UI/DifficultyBoard"}, {});
}

void DifficultyBoard::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
  // The looks are worked out again at each showing, so progress stored since the last one appears.
  // Unresolved entries are skipped.
  for (const engine::Ref<DifficultyItem>& item : difficultyItems) {
    if (item) item->ShowItem();
  }
  ShowBanner();
}

void DifficultyBoard::OnSettingClick() {
  SettingsOutBoard::Show();
}

void DifficultyBoard::OnHelpClick() {
  GuideBoard::Show();
}

void DifficultyBoard::RemapReferences(const engine::CloneMap& map) {
  for (engine::Ref<DifficultyItem>& item : difficultyItems) item = engine::Remap(item, map);
}

void DifficultyBoard::Register() {
  using engine::GameObject;
  using engine::TemplateFields;
  engine::ComponentRegistry::Register<DifficultyBoard>(
      "DifficultyBoard", [](DifficultyBoard& board, TemplateFields& f) {
        const std::vector<std::string> items = f.Strings("difficultyItems");
        // Sized first, because the setters below fill the slots by index once the named objects
        // are available.
        board.difficultyItems.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
          f.pending().push_back({items[i], "difficultyItems", [&board, i](GameObject* o) {
                                   board.difficultyItems[i] = o->GetComponent<DifficultyItem>();
                                 }});
        }
      });
  engine::UIActions::Register("DifficultyBoard", "OnSettingClick", &DifficultyBoard::OnSettingClick);
  engine::UIActions::Register("DifficultyBoard", "OnHelpClick", &DifficultyBoard::OnHelpClick);
  DifficultyItem::Register();
  SliderController::Register();
}

}  // namespace bombclear
