/*
 * Fills the text widget from the dictionary once at wake; without a widget or a key nothing is
 * changed.
 */
#include "foundation/localization/TextHelper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LocalizedUtil.h"

namespace PelLocalization {

void TextHelper::Awake() {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr || Key.empty()) return;
  text->SetText(LocalizedUtil::ToLocalized(Key));
}

}  // namespace PelLocalization
