#pragma once

#include "engine/core/CloneRemap.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// The colours a selectable tints its target graphic with, per state; each multiplies the
// graphic's own colour (times colorMultiplier).
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

// The sprites a selectable shows on its target image per state; an empty one keeps the image's own.
struct SpriteState {
  SpritePtr highlightedSprite;
  SpritePtr pressedSprite;
  SpritePtr disabledSprite;
};

// The common part of the widgets the player presses: whether they take input at all
// (interactable), and how their target graphic shows the state (normal, hovered, pressed,
// disabled) — by colour tint or by sprite swap.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, active and enabled, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;

  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);
  Transition transition() const { return transition_; }
  void SetTransition(Transition transition);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  const SpriteState& spriteState() const { return spriteState_; }
  void SetSpriteState(const SpriteState& state);

  SelectionState currentSelectionState() const;

  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other);

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;
  // Shows the current state on the target graphic.
  void ApplyState();

  bool isPointerInside_ = false;
  bool isPointerDown_ = false;

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  SpriteState spriteState_;
  Ref<Graphic> targetGraphic_;
  // What the tint last wrote, and the graphic's own colour under it: a colour set by anyone else
  // becomes the new own colour.
  Color ownColor_;
  Color writtenColor_;
  bool tinted_ = false;
  // The same for the swapped sprite.
  SpritePtr ownSprite_;
  SpritePtr writtenSprite_;
  bool swapped_ = false;
};

}  // namespace engine
