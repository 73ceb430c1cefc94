#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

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
  // The edge two neighbours share (the cells of a grid) maps back into each of them a rounding
  // error away from where it is, often just outside both: a point on it would hit neither and fall
  // through to what lies below. A margin far below a pixel takes it in, and the one drawn on top
  // answers.
  const Vector2 local = toScreen.Inverse().Apply(screenPoint);
  const float margin = 1e-4f * std::max({std::abs(rect.width), std::abs(rect.height), 1.0f});
  return Rect{rect.x - margin, rect.y - margin, rect.width + 2 * margin, rect.height + 2 * margin}.Contains(
      local);
}

}  // namespace engine
