#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Canvas* Graphic::canvas() const {
  for (GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>(); c != nullptr && c->enabled()) return c;
  }
  return nullptr;
}

float Graphic::inheritedAlpha() const {
  return CanvasGroup::AlphaAt(gameObject());
}

bool Graphic::groupsBlockRaycasts() const {
  return CanvasGroup::BlocksRaycastsAt(gameObject());
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  const Canvas* c = canvas();
  if (c == nullptr) return false;
  const Affine2 toScreen = c->worldToScreenMatrix() * transform().LocalToWorld();
  // A rectangle scaled to nothing covers no point (its inverse would map everything to the origin).
  if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0) return false;
  return transform().rect().Contains(toScreen.Inverse().Apply(screenPoint));
}

}  // namespace engine
