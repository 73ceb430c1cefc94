/*
 * Turns pointer events and the interactable setting into one of four states and shows that state
 * on a target graphic. The setters and handlers change a field and then call ApplyState, which
 * works the look out afresh from currentSelectionState. ApplyState keeps the graphic's own colour
 * and sprite apart from what it wrote last, so repeated calls start from the original look and not
 * from the previous result.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

// The pointer flags stay false: no pointer has entered or pressed the copy.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      spriteState_(other.spriteState_),
      targetGraphic_(other.targetGraphic_) {}

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  // Otherwise a widget switched off while held and then on again would still count as pressed.
  if (!interactable) isPointerDown_ = false;
  ApplyState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  // Forgets the previous graphic's look, so ApplyState reads the new one's own colour and sprite
  // first.
  tinted_ = swapped_ = false;
  ApplyState();
}

void Selectable::SetTransition(Transition transition) {
  transition_ = transition;
  ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  ApplyState();
}

void Selectable::SetSpriteState(const SpriteState& state) {
  spriteState_ = state;
  ApplyState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // Unlike IsInteractable, this ignores whether the component is enabled, so OnDisable leaves the
  // graphic in its normal look unless it is barred from input.
  if (!interactable_ || !CanvasGroup::InteractableAt(gameObject())) return SelectionState::Disabled;
  // A press dragged off the widget stops looking pressed, and looks pressed again when the pointer
  // returns with the button still down.
  if (isPointerDown_ && isPointerInside_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) {
  isPointerInside_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) {
  isPointerInside_ = false;
  ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  isPointerDown_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  // Interactability is not asked here, so a press is released even if a CanvasGroup was switched
  // off in the meantime.
  if (eventData.button != PointerEventData::InputButton::Left) return;
  isPointerDown_ = false;
  ApplyState();
}

void Selectable::OnEnable() {
  ApplyState();
}

void Selectable::OnDisable() {
  isPointerInside_ = isPointerDown_ = false;
  ApplyState();
}

void Selectable::RemapReferences(const CloneMap& map) {
  targetGraphic_ = Remap(targetGraphic_, map);
}

void Selectable::ApplyState() {
  Graphic* graphic = targetGraphic_.get();
  if (graphic == nullptr) return;
  const SelectionState state = currentSelectionState();

  // tinted_ lets one last pass run after leaving ColorTint; it uses a white tint, which at
  // multiplier 1 writes the own colour back.
  if (transition_ == Transition::ColorTint || tinted_) {
    // Taking the colour unconditionally would stack the tints: 0.78 pressed twice would give 0.61.
    if (!tinted_ || !(graphic->color() == writtenColor_)) ownColor_ = graphic->color();
    Color tint{1, 1, 1, 1};
    if (transition_ == Transition::ColorTint) {
      switch (state) {
        case SelectionState::Normal:
          tint = colors_.normalColor;
          break;
        case SelectionState::Highlighted:
          tint = colors_.highlightedColor;
          break;
        case SelectionState::Pressed:
          tint = colors_.pressedColor;
          break;
        case SelectionState::Disabled:
          tint = colors_.disabledColor;
          break;
      }
    }
    const float m = colors_.colorMultiplier;
    // An own red of 0.5 pressed at 0.78 gives 0.39, or 0.78 with a multiplier of 2; larger
    // products stop at 1.
    writtenColor_ = {Clamp(ownColor_.r * tint.r * m, 0, 1), Clamp(ownColor_.g * tint.g * m, 0, 1),
                     Clamp(ownColor_.b * tint.b * m, 0, 1), Clamp(ownColor_.a * tint.a * m, 0, 1)};
    graphic->SetColor(writtenColor_);
    tinted_ = transition_ == Transition::ColorTint;
  }

  auto* image = dynamic_cast<Image*>(graphic);
  // Sprites can be swapped on an Image only; after leaving SpriteSwap one more pass puts the own
  // sprite back.
  if (image == nullptr || (transition_ != Transition::SpriteSwap && !swapped_)) return;
  if (!swapped_ || image->sprite() != writtenSprite_) ownSprite_ = image->sprite();
  SpritePtr shown = ownSprite_;
  if (transition_ == Transition::SpriteSwap) {
    const SpritePtr* swap = nullptr;
    switch (state) {
      case SelectionState::Normal:
        break;
      case SelectionState::Highlighted:
        swap = &spriteState_.highlightedSprite;
        break;
      case SelectionState::Pressed:
        swap = &spriteState_.pressedSprite;
        break;
      case SelectionState::Disabled:
        swap = &spriteState_.disabledSprite;
        break;
    }
    // A state without a sprite of its own shows the image's.
    if (swap != nullptr && *swap) shown = *swap;
  }
  image->SetSprite(shown);
  writtenSprite_ = shown;
  // Set only while a different sprite is on show; otherwise the next pass reads the own sprite
  // from the image again.
  swapped_ = shown != ownSprite_;
}

}  // namespace engine
