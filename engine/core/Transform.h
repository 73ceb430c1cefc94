#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/PictureChanges.h"

namespace engine {

// A 2-D affine map: p' = (a c; b d) p + (tx, ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2 Inverse() const;
};

// Position, scale and rotation of an object relative to its parent, with the rectangle of the UI:
// anchors (fractions of the parent's rectangle), pivot (fraction of its own) and size delta. Every
// GameObject has one; objects outside a UI simply leave the rectangle at its defaults.
//
// The anchored position is the pivot's offset from the anchor reference point, which is the point
// of the parent's rectangle at lerp(anchorMin, anchorMax, pivot). The local position is the pivot
// relative to the parent's pivot. One is derived from the other whenever asked.
class Transform final : public ComponentOf<Transform> {
 public:
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 position);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 position) { PictureChanges::Set(anchoredPosition_, position); }
  float localZ() const { return localZ_; }

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) { PictureChanges::Set(localScale_, scale); }
  float localRotation() const { return rotationDegrees_; }  // about z, degrees, counter-clockwise
  void SetLocalRotation(float degrees) { PictureChanges::Set(rotationDegrees_, degrees); }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vector2 min, Vector2 max) {
    PictureChanges::Set(anchorMin_, min);
    PictureChanges::Set(anchorMax_, max);
  }
  void SetPivot(Vector2 pivot) { PictureChanges::Set(pivot_, pivot); }
  void SetSizeDelta(Vector2 size) { PictureChanges::Set(sizeDelta_, size); }
  // Sets the rectangle's size along one axis (0 = horizontal, 1 = vertical) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The object's rectangle in its own space: the pivot is the origin.
  Rect rect() const;
  // Maps this object's space to its parent's, and to the root's (world) space.
  Affine2 LocalToParent() const;
  // The same two for a parent whose rectangle is known (null: no parent). A walk down the tree
  // has it at hand, where the plain forms ask the parent, which asks its own, up to the root.
  Rect RectWithin(const Rect* parentRect) const;
  Affine2 LocalToParentWithin(const Rect* parentRect) const;
  Affine2 LocalToWorld() const;
  // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector2 out[4]) const;

  Transform* parentTransform() const;

 private:
  Vector2 AnchorReference(const Rect* parentRect) const;  // in the parent's space

  Vector2 anchoredPosition_{};
  float localZ_ = 0;
  Vector3 localScale_ = Vector3::one();
  float rotationDegrees_ = 0;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

// UI code speaks of rectangle transforms; here every transform carries the rectangle.
using RectTransform = Transform;

}  // namespace engine
