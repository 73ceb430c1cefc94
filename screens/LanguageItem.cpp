/*
 * Ties a label's colour to its toggle: Awake subscribes RefreshItem to the toggle's changes, and
 * OnDestroy removes that listener by its kept id.
 */
#include "screens/LanguageItem.h"

#include "engine/core/CloneRemap.h"

namespace bombclear {

void LanguageItem::Awake() {
  if (!toggle) return;
  engine::Ref<LanguageItem> self(this);
  listener_ = toggle->onValueChanged().AddListener([self](bool isOn) {
    if (self) self->RefreshItem(isOn);
  });
}

void LanguageItem::OnDestroy() {
  if (toggle) toggle->onValueChanged().RemoveListener(listener_);
}

void LanguageItem::RefreshItem(bool isOn) {
  if (!text) return;
  // Colour channels run from 0 to 1, so 235 and 4 are divided by 255, giving about 0.92 and 0.02.
  text->SetColor(isOn ? engine::Color{1, 235.0f / 255, 4.0f / 255, 1} : engine::Color{1, 1, 1, 1});
}

void LanguageItem::RemapReferences(const engine::CloneMap& map) {
  toggle = engine::Remap(toggle, map);
  text = engine::Remap(text, map);
}

}  // namespace bombclear
