/*
 * Pans a content transform inside a view by drags, the wheel and the motion that follows a
 * release. UpdateBounds measures both rectangles in the view's local space, CalculateOffset turns
 * them into the correction that brings the content back in bounds, and SetContentAnchoredPosition
 * applies a move. The drag handlers place the content from where the drag began, while LateUpdate
 * runs the spring and the glide, samples the drag's speed and tells the listeners of changes.
 * CalculateOffset reads cached bounds, so UpdateBounds has to run first whenever something may
 * have moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/CloneRemap.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far content pulled `overStretching` past an edge is drawn: less and less the further it goes,
// never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
  // A view without size would divide by zero below.
  if (viewSize <= 0) return 0;
  // In a view of 100, a pull of 100 is drawn as 35.5 and a pull of 1000 as 84.6; the sign of the
  // pull is kept.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` towards `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps omega finite when the elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  // From 10 towards 0 at rest, with smoothTime 0.1 and a step of 0.02: omega is 20, decay 0.67 and
  // temp 4, so the output is 9.38 and the velocity -53.6.
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {  // overshot: stop at the target
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

// Copies the settings and listeners only. Velocity, drag state and measured bounds keep their
// defaults, so a copy made during a drag starts at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      scrollSensitivity_(other.scrollSensitivity_),
      onValueChanged_(other.onValueChanged_) {}

Transform& ScrollRect::viewRect() const {
  Transform* view = viewport_.get();
  return view != nullptr ? *view : transform();
}

void ScrollRect::RemapReferences(const CloneMap& map) {
  // The copy constructor took these references over as they stood; here they are looked up in the
  // clone map.
  content_ = Remap(content_, map);
  viewport_ = Remap(viewport_, map);
  onValueChanged_.RemapReferences(map);
}

void ScrollRect::UpdateBounds() {
  const Transform& view = viewRect();
  const Rect vr = view.rect();
  viewBounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  Transform* content = content_.get();
  if (content == nullptr) {
    // With zero bounds normalizedPosition() still yields a plain 0 or 1 on each axis.
    contentBounds_ = {};
    return;
  }
  // The content's corners as drawn, in the view's space: scale and rotation included.
  Vector2 corners[4];
  content->GetWorldCorners(corners);
  const Affine2 toView = view.LocalToWorld().Inverse();
  // The limits start the wrong way round so that the first corner replaces both.
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector2& corner : corners) {
    const Vector2 p = toView.Apply(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as filling it, placed by its pivot.
  const Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(viewBounds_.size(), axis) - (At(hi, axis) - At(lo, axis));
    if (excess <= 0) continue;
    // The padding goes to the side away from the pivot. Content 0..60 in a view 0..100 with pivot
    // 0 has excess 40 and shift 20, so its centre moves from 30 to 50 and it counts as 0..100.
    // With pivot 0.5 the shift is 0 and both sides grow equally.
    const float shift = -excess * (At(pivot, axis) - 0.5f);
    const float centre = (At(lo, axis) + At(hi, axis)) / 2 + shift;
    const float half = At(viewBounds_.size(), axis) / 2;
    At(lo, axis) = centre - half;
    At(hi, axis) = centre + half;
  }
  contentBounds_ = {lo, hi};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  // Only the bounds are moved by `delta`, not the content, so callers can test a position before
  // applying it.
  const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal_) {
    const float minOffset = viewBounds_.min.x - min.x, maxOffset = viewBounds_.max.x - max.x;
    // With a view 0..100 and content 0..300 moved by +20, minOffset is -20: a gap has opened at
    // the left and the content must go back by 20. Bounds padded to the view's size cannot leave a
    // real gap at both ends, so one branch is enough. The tolerance keeps rounding noise from
    // waking the spring in LateUpdate.
    if (minOffset < -0.001f) {
      offset.x = minOffset;
    } else if (maxOffset > 0.001f) {
      offset.x = maxOffset;
    }
  }
  if (vertical_) {
    const float minOffset = viewBounds_.min.y - min.y, maxOffset = viewBounds_.max.y - max.y;
    if (maxOffset > 0.001f) {
      offset.y = maxOffset;
    } else if (minOffset < -0.001f) {
      offset.y = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  Transform* content = content_.get();
  if (content == nullptr) return;
  const Vector2 now = content->anchoredPosition();
  // An axis that is switched off keeps its present position, whatever the caller worked out for
  // it.
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (position == now) return;
  content->SetAnchoredPosition(position);
  // LateUpdate compares the cached bounds after a move, so they must follow it.
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // Stops a glide before the drag starts; other buttons leave it running.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content_) return;
  UpdateBounds();
  // Both starting points are kept so that OnDrag can work from the total travel. Adding up steps
  // would lose the pointer's place once an edge had held the content back.
  pointerStartLocalCursor_ = EventSystem::ScreenToLocal(viewRect(), eventData.position);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // The velocity is left alone: it is the release speed that LateUpdate glides on with. There is
  // no check for being enabled, so a drag can end in any state.
  dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  // Without an accepted OnBeginDrag the starting points are stale, so the drag is ignored.
  if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() ||
      !content_) {
    return;
  }
  const Vector2 cursor = EventSystem::ScreenToLocal(viewRect(), eventData.position);
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
  // The cached bounds describe the content where it is now, hence the distance from its present
  // position and not from the drag's start.
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  // This puts the content exactly on the edge; elastic movement then lets it out again by the
  // damped amount. Pulled 100 past the left edge of a 100 wide view, it ends 35.5 past it.
  position = position + offset;
  if (movementType_ == MovementType::Elastic) {
    // Past an edge the content lags behind the pointer more and more.
    for (int axis = 0; axis < 2; ++axis) {
      if (At(offset, axis) != 0) {
        At(position, axis) -= RubberDelta(At(offset, axis), At(viewBounds_.size(), axis));
      }
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content_) return;
  UpdateBounds();
  // Wheel steps away from the player show what lies above: the content moves down.
  Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
  // With a single free axis the stronger wheel direction drives it, so an ordinary vertical wheel
  // also scrolls a horizontal list: a scrollDelta of (0, 1) becomes a delta of (-1, 0).
  if (vertical_ && !horizontal_) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // Elastic content may be wheeled past the edge; LateUpdate springs it back.
  if (movementType_ == MovementType::Clamped)
    position = position + CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  // Otherwise an old drag or glide would resume when the component is enabled again.
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  Transform* content = content_.get();
  if (content == nullptr) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  // The drag speed below divides by dt. A change made in such a frame is reported in the next one
  // that has time.
  if (dt <= 0) return;
  Vector2 offset = CalculateOffset({});

  if (!dragging_ && (!(offset == Vector2{}) || !(velocity_ == Vector2{}))) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity_, axis);
      if (movementType_ == MovementType::Elastic && At(offset, axis) != 0) {
        const float from = At(position, axis);
        // The speed is passed in and out, so a glide that crosses an edge carries its momentum
        // into the spring.
        At(position, axis) = SmoothDamp(from, from + At(offset, axis), speed, elasticity_, dt);
        if (std::fabs(speed) < 1) speed = 0;
      } else if (inertia_) {
        // The power makes the slowing independent of the frame rate: at 0.135 a speed of 1000 is
        // 135 after one second, in 30 steps or 60. A rate of 0 stops at once and 1 keeps the
        // speed.
        speed *= std::pow(decelerationRate_, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType_ == MovementType::Clamped) {
      // Cuts the glide off at the edge within the same frame, and also pulls content back after
      // the view or content changed size.
      offset = CalculateOffset(position - content->anchoredPosition());
      position = position + offset;
    }
    SetContentAnchoredPosition(position);
  }

  if (dragging_ && inertia_) {
    // The release speed: the drag's recent speed, smoothed over about a tenth of a second.
    const Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) * (1 / dt);
    // A frame of 0.02 s closes a fifth of the gap; the cap keeps frames above 0.1 s from
    // overshooting it.
    const float t = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (newVelocity - velocity_) * t;
  }

  if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(content->anchoredPosition() == prevPosition_)) {
    // Stored before the listeners run, so if one of them moves the content, the next frame sees
    // that as a new change.
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = content->anchoredPosition();
    onValueChanged_.Invoke(normalizedPosition());
  }
}

float ScrollRect::NormalizedAxis(int axis) const {
  const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  const float offMin = At(viewBounds_.min, axis) - At(contentBounds_.min, axis);
  if (hidden <= 0) return offMin > 0 ? 1.0f : 0.0f;
  // A view 0..100 over content -50..250 hides 200 and has offMin 50, giving 0.25. Content pulled
  // past an edge gives values outside 0..1.
  return offMin / hidden;
}

Vector2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  return {NormalizedAxis(0), NormalizedAxis(1)};
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  Transform* content = content_.get();
  if (content == nullptr) return;
  UpdateBounds();
  const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // The inverse of NormalizedAxis: 0.25 with 200 hidden puts the content's lower edge 50 before
  // the view's.
  const float wantedMin = At(viewBounds_.min, axis) - value * hidden;
  Vector2 position = content->anchoredPosition();
  At(position, axis) += wantedMin - At(contentBounds_.min, axis);
  // Set directly, so it also works on an axis that is closed to the player. Listeners hear of it
  // from LateUpdate.
  content->SetAnchoredPosition(position);
  // A remaining glide would carry the content away from the place just set.
  velocity_ = {};
  UpdateBounds();
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalizedAxis(0, position.x);
  SetNormalizedAxis(1, position.y);
}

}  // namespace engine
