#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LanguageEnum.h"

namespace bombclear {

// The language drop-down of the settings dialogs. Its entries follow a fixed table, index to
// language: 0 zh, 1 zht, 2 en, 3 jp, 4 kr; `languages` names the same five in the same order,
// because the entry of a language is found by name and the choice is read back by index. Choosing
// an entry only changes curLanguage: the menu settings dialog's confirm stores it.
class LanguageController : public engine::ComponentOf<LanguageController> {
 public:
  engine::Ref<engine::Dropdown> dropdown;
  PelPlugin::Localization::LanguageEnum curLanguage = PelPlugin::Localization::LanguageEnum::unkonwn;
  std::vector<std::string> languages;

  // curLanguage from the stored choice (any letter case), else the current language, else en;
  // then the drop-down shows that language's entry.
  void RefreshLanguage();
  // An index of the table (0 to 4) chooses its language; any other index changes nothing.
  void ChooseLanguage(int index);

 protected:
  void Start() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  int listener_ = 0;
};

}  // namespace bombclear
