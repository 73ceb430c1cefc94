/*
 * Works out what the groups on and above one object say together, walking up the parents anew at
 * each call. Alphas multiply and flags are and-ed, starting from 1 and true, which are the results
 * when no group is met.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Calls `visit` with each enabled group from `object` upwards until one ignores its parents.
template <typename Visit>
void WalkGroups(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->part() != Component::Part::CanvasGroup || !c->enabled()) continue;
      const auto* group = static_cast<const CanvasGroup*>(c.get());
      visit(*group);
      // Checked after the visit, so the ignoring group's own values still count while those above
      // it do not.
      if (group->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
  float alpha = 1;
  WalkGroups(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
  return alpha;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool blocks = true;
  WalkGroups(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts(); });
  return blocks;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool interactable = true;
  WalkGroups(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable(); });
  return interactable;
}

}  // namespace engine
