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
  uiGroup = ModMenu::Ins->Cover({"UI/DifficultyBoard"}, {});
}

void DifficultyBoard::OnUIShow(const PelUI::UIArgs& args) {
  SingleUiBehaviour::OnUIShow(args);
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
        board.difficultyItems.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
          f.pending().push_back({items[i], "difficultyItems", [&board, i](GameObject* o) {
                                   board.difficultyItems[i] = o->GetComponent<DifficultyItem>();
                                 }});
        }
      });
  engine::ComponentRegistry::Register<DifficultyItem>("DifficultyItem", [](DifficultyItem& item,
                                                                           TemplateFields& f) {
    item.unlockIndex = f.Int("unlockIndex", item.unlockIndex);
    f.Reference("lockItem", [&item](GameObject* o) { item.lockItem = o; });
    f.Reference("unLockItem", [&item](GameObject* o) { item.unLockItem = o; });
    f.Reference("clickBtn", [&item](GameObject* o) { item.clickBtn = o->GetComponent<engine::Button>(); });
  });
  engine::ComponentRegistry::Register<SliderController>(
      "SliderController", [](SliderController& slider, TemplateFields& f) {
        slider.sliderIndex = f.Int("sliderIndex", slider.sliderIndex);
        slider.DiffIntervals = f.Strings("DiffIntervals");
        f.Reference("m_slider",
                    [&slider](GameObject* o) { slider.m_slider = o->GetComponent<engine::Slider>(); });
      });
  engine::UIActions::Register("DifficultyBoard", "OnSettingClick", &DifficultyBoard::OnSettingClick);
  engine::UIActions::Register("DifficultyBoard", "OnHelpClick", &DifficultyBoard::OnHelpClick);
  engine::UIActions::Register("DifficultyItem", "OnClick", &DifficultyItem::OnClick);
  engine::UIActions::Register("SliderController", "Add", &SliderController::Add);
  engine::UIActions::Register("SliderController", "Minus", &SliderController::Minus);
}

}  // namespace bombclear
