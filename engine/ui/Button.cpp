/*
 * Passes left clicks to the listeners while the button is interactable, and remaps base and
 * listener references for clones.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  onClick_.RemapReferences(map);
}

}  // namespace engine
