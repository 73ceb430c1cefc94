#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace bombclear {

// One entry of the language drop-down: its label turns yellow while the entry is the chosen one
// and is white otherwise.
class LanguageItem : public engine::ComponentOf<LanguageItem> {
 public:
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> text;

  void RefreshItem(bool isOn);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  int listener_ = 0;
};

}  // namespace bombclear
