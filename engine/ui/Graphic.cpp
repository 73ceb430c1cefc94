#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

Canvas* Graphic::canvas() const {
  for (GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->part() == Part::Canvas) {
        if (c->enabled()) return static_cast<Canvas*>(c.get());
        break;  // the object's canvas is off: look further up, as GetComponent<Canvas> would
      }
    }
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
  return RaycastAt(screenPoint, c->worldToScreenMatrix() * transform().LocalToWorld(), transform().rect());
}

bool Graphic::RaycastAt(Vector2 screenPoint, const Affine2& toScreen, const Rect& rect) const {
  // A rectangle scaled to nothing covers no point (its inverse would map everything to the origin).
  if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0) return false;
  return rect.Contains(toScreen.Inverse().Apply(screenPoint));
}

}  // namespace engine
