#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "foundation/localization/LanguageEnum.h"

namespace PelPlugin::Localization {

// Shows or hides objects by the current language when its object wakes: with `show` they are
// visible exactly in the languages of `langs`, without it exactly in the others. The objects are
// `Targets`, or the component's own object when there are none.
class ShowByLang : public engine::ComponentOf<ShowByLang> {
 public:
  std::vector<LanguageEnum> langs;
  bool show = true;
  std::vector<engine::GameObject*> Targets;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace PelPlugin::Localization
