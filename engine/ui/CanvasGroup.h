#pragma once

#include "engine/core/Component.h"
#include "engine/core/PictureChanges.h"

namespace engine {

class GameObject;

// Fades and gates a subtree of the UI at once: the alphas of the groups from a graphic up to the
// canvas multiply; a group that does not block raycasts lets pointer events pass through its
// subtree to what lies behind; a group that is not interactable disables the widgets below it. A
// group that ignores its parent groups stops the walk up.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  CanvasGroup() : ComponentOf(Part::CanvasGroup) {}

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) {
    PictureChanges::Set(alpha_, alpha > 0 ? (alpha < 1 ? alpha : 1.0f) : 0.0f);
  }  // NaN → 0
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  // Counted like a change of the picture: the kept draw list carries it.
  void SetBlocksRaycasts(bool blocks) { PictureChanges::Set(blocksRaycasts_, blocks); }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { PictureChanges::Set(ignoreParentGroups_, ignore); }

  // What the enabled groups on `object` and its ancestors say together.
  static float AlphaAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
