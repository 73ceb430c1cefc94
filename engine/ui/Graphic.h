#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PictureChanges.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;
class RenderContext;

// Something a canvas draws: an image, a raw image, a text. It is tinted by its colour, faded by
// the CanvasGroups above it, and, when it is a raycast target, it is what pointer events hit.
// Positions in screen space are pixels with the origin at the bottom-left of the window.
//
// Every setter of a graphic that changes how it looks counts the change (PictureChanges); a
// graphic made elsewhere whose drawing depends on fields of its own does the same in its setters.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { PictureChanges::Set(color_, color); }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  // The canvas that draws it: the nearest enabled Canvas on this object or an ancestor (null if
  // none).
  Canvas* canvas() const;
  // The product of the alphas of the CanvasGroups on this object and its ancestors (up to the
  // first group that ignores its parents).
  float inheritedAlpha() const;
  // Whether the CanvasGroups above let pointer events reach it.
  bool groupsBlockRaycasts() const;

  // Whether `screenPoint` falls inside this graphic's rectangle as drawn on screen (its transform's
  // scale and rotation included). False when it is drawn by no canvas.
  bool Raycast(Vector2 screenPoint) const;
  // The same with the map to the screen and the rectangle that the canvas walk found (the event
  // system has them at hand for every graphic). A graphic of another shape overrides this.
  virtual bool RaycastAt(Vector2 screenPoint, const Affine2& localToScreen, const Rect& rect) const;
  // Draws it; the context knows the canvas's mapping to the screen and the inherited alpha.
  virtual void Render(RenderContext& context) const = 0;

  // The colour it is drawn with: its colour with the alpha multiplied by `inherited`.
  Color DrawColor(float inherited) const { return {color_.r, color_.g, color_.b, color_.a * inherited}; }

 protected:
  Graphic() : Component(Part::Graphic) {}
  Graphic(const Graphic& other) = default;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
