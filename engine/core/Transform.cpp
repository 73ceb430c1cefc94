/*
 * Works out where a rectangle lies in its parent and in the world. Anchors, pivot and size delta
 * give the rectangle; the anchor reference plus the anchored position places the pivot in the
 * parent's space, and rotation and scale complete the map. No derived value is stored, so rect and
 * LocalToWorld climb the parent chain on every call, while the Within forms use a parent rectangle
 * the caller already has. Setters here write through PictureChanges::Set.
 */
#include "engine/core/Transform.h"

#include <numbers>

#include "engine/core/GameObject.h"

namespace engine {

Affine2 Affine2::Inverse() const {
  const float det = a * d - b * c;
  // A map that flattens the plane, such as one with a zero scale, has no inverse. The all-zero map
  // returned instead sends every point to the origin and avoids a division by zero.
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Transform* Transform::parentTransform() const {
  GameObject* parent = gameObject().parent();
  return parent != nullptr ? &parent->transform() : nullptr;
}

Rect Transform::rect() const {
  if (const Transform* parent = parentTransform()) {
    const Rect p = parent->rect();
    return RectWithin(&p);
  }
  return RectWithin(nullptr);
}

Rect Transform::RectWithin(const Rect* parentRect) const {
  Vector2 size = sizeDelta_;
  if (parentRect != nullptr) {
    // A parent 200 wide with anchors at 0 and 1 and a delta of -20 gives 180. With equal anchors
    // the parent adds nothing and the delta is the whole size.
    size.x += parentRect->width * (anchorMax_.x - anchorMin_.x);
    size.y += parentRect->height * (anchorMax_.y - anchorMin_.y);
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void Transform::SetSizeWithCurrentAnchors(int axis, float size) {
  float parentSize = 0;
  if (const Transform* parent = parentTransform()) {
    const Rect p = parent->rect();
    parentSize =
        axis == 0 ? p.width * (anchorMax_.x - anchorMin_.x) : p.height * (anchorMax_.y - anchorMin_.y);
  }
  // Solves RectWithin for the delta: a wanted width of 180 over an anchored span of 200 stores
  // -20.
  PictureChanges::Set(axis == 0 ? sizeDelta_.x : sizeDelta_.y, size - parentSize);
}

Vector2 Transform::AnchorReference(const Rect* parentRect) const {
  if (parentRect == nullptr) return {};
  const Rect& p = *parentRect;
  return {p.x + p.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
          p.y + p.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

Vector3 Transform::localPosition() const {
  const Transform* parent = parentTransform();
  const Rect p = parent != nullptr ? parent->rect() : Rect{};
  const Vector2 ref = AnchorReference(parent != nullptr ? &p : nullptr);
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localZ_};
}

void Transform::SetLocalPosition(Vector3 position) {
  const Transform* parent = parentTransform();
  const Rect p = parent != nullptr ? parent->rect() : Rect{};
  const Vector2 ref = AnchorReference(parent != nullptr ? &p : nullptr);
  PictureChanges::Set(anchoredPosition_, {position.x - ref.x, position.y - ref.y});
  PictureChanges::Set(localZ_, position.z);
}

Affine2 Transform::LocalToParent() const {
  const Transform* parent = parentTransform();
  const Rect p = parent != nullptr ? parent->rect() : Rect{};
  return LocalToParentWithin(parent != nullptr ? &p : nullptr);
}

Affine2 Transform::LocalToParentWithin(const Rect* parentRect) const {
  const Vector2 ref = AnchorReference(parentRect);
  const Vector2 p = ref + anchoredPosition_;
  if (rotationDegrees_ == 0) return {localScale_.x, 0, 0, localScale_.y, p.x, p.y};  // most of a UI
  const float radians = rotationDegrees_ * std::numbers::pi_v<float> / 180.0f;
  const float cs = std::cos(radians), sn = std::sin(radians);
  return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y, cs * localScale_.y, p.x, p.y};
}

Affine2 Transform::LocalToWorld() const {
  const Affine2 local = LocalToParent();
  const Transform* parent = parentTransform();
  // The parent's map stands on the left because it must apply after the local one.
  return parent != nullptr ? parent->LocalToWorld() * local : local;
}

void Transform::GetWorldCorners(Vector2 out[4]) const {
  const Rect r = rect();
  const Affine2 m = LocalToWorld();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

}  // namespace engine
