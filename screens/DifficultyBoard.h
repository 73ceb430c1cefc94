#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "screens/DifficultyItem.h"
#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/UIGroup.h"

namespace bombclear {

// The main menu: the four levels (opened one after the other by winning), the custom-board
// sliders, and the settings and guide buttons.
class DifficultyBoard : public PelUI::SingleUiBehaviour<DifficultyBoard> {
 public:
  static inline std::shared_ptr<PelUI::UIGroup> uiGroup;

  std::vector<engine::Ref<DifficultyItem>> difficultyItems;

  // Covers the main stack with a new page of "UI/DifficultyBoard"; keeps the group in uiGroup.
  static void Show();

  void OnSettingClick();
  void OnHelpClick();

  void OnUIShow(const PelUI::UIArgs& args) override;

  // The template types of the list, its entries and its sliders, and their buttons' actions.
  static void Register();

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
