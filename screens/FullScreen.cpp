/*
 * Sizes and places an element from the rectangles that ScreenFit holds. Apply builds the target in
 * the game area's space, starting from the safe area and moving flagged sides outwards, then
 * converts it to the parent's and the element's own space. OnEnable places it at once, and Update
 * repeats this when the display size differs from the one last used.
 */
#include "screens/FullScreen.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "screens/ScreenFit.h"

namespace bombclear {

using engine::Rect;
using engine::Vector2;

void FullScreen::Update() {
  if (ScreenFit::Ins && ScreenFit::Ins->lastSize != fittedFor_) Apply();
}

void FullScreen::Apply() {
  ScreenFit* fit = ScreenFit::Ins.get();
  engine::Transform* parent = transform().parentTransform();
  // Leaving before fittedFor_ is written matters: the sizes still differ, so Update tries again on
  // later frames until the areas exist.
  if (fit == nullptr || parent == nullptr || !fit->GameArea) return;
  fittedFor_ = fit->lastSize;
  engine::Transform& area = *fit->GameArea;
  const Rect full = area.rect();
  Rect target = full;
  if (fit->SafeArea) {
    const engine::Transform& safeArea = *fit->SafeArea;
    const Vector2 size{safeArea.rect().width * safeArea.localScale().x,
                       safeArea.rect().height * safeArea.localScale().y};
    // The safe area is a child of the game area: its local position is in the game area's space.
    const engine::Vector3 centre = safeArea.localPosition();
    float left = centre.x - size.x / 2, right = centre.x + size.x / 2;
    float bottom = centre.y - size.y / 2, top = centre.y + size.y / 2;
    // With full = {-500, -1000, 1000, 2000} and a 1000 x 1800 safe area centred at (0, -50),
    // bottom is -950 and top 850. ExtendToTop moves top to -1000 + 2000 = 1000, so the target is
    // 1950 high and centred at y = 25.
    if (ExtendToLeft) left = full.x;
    if (ExtendToRight) right = full.x + full.width;
    if (ExtendToBottom) bottom = full.y;
    if (ExtendToTop) top = full.y + full.height;
    target = {left, bottom, right - left, top - bottom};
  }
  // From the game area's space into the parent's (the position) and into the element's own (the
  // size, as a vector: scale only).
  const engine::Affine2 areaToParent = parent->LocalToWorld().Inverse() * area.LocalToWorld();
  const Vector2 centre = areaToParent.Apply({target.x + target.width / 2, target.y + target.height / 2});
  const engine::Affine2 areaToSelf = transform().LocalToWorld().Inverse() * area.LocalToWorld();
  const Vector2 origin = areaToSelf.Apply({0, 0});
  // Subtracting the mapped origin cancels the translation. If the element's world scale is twice
  // the area's, a width of 1000 becomes 500.
  const Vector2 corner = areaToSelf.Apply({target.width, target.height});
  transform().SetLocalPosition({centre.x, centre.y, transform().localPosition().z});
  transform().SetSizeWithCurrentAnchors(0, corner.x - origin.x);
  transform().SetSizeWithCurrentAnchors(1, corner.y - origin.y);
}

void FullScreen::Register() {
  engine::ComponentRegistry::Register<FullScreen>(
      "FullScreen", [](FullScreen& full, engine::TemplateFields& f) {
        full.ExtendToTop = f.Bool("ExtendToTop", full.ExtendToTop);
        full.ExtendToBottom = f.Bool("ExtendToBottom", full.ExtendToBottom);
        full.ExtendToLeft = f.Bool("ExtendToLeft", full.ExtendToLeft);
        full.ExtendToRight = f.Bool("ExtendToRight", full.ExtendToRight);
      });
}

}  // namespace bombclear
