#pragma once

#include <string>

#include "engine/core/Component.h"

namespace PelLocalization {

// Puts the localized text of `Key` into the text widget of its object when the object wakes; a
// missing key shows the key itself. `OriginStringValue` keeps the text the layout was authored
// with, for the authoring tools.
class TextHelper : public engine::ComponentOf<TextHelper> {
 public:
  std::string Key;
  std::string OriginStringValue;

 protected:
  void Awake() override;
};

}  // namespace PelLocalization
