/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Every change
 * of value goes through Set, which clamps, stores, redraws and then notifies if asked. Pointer
 * input takes the opposite way: UpdateDrag measures the pointer along the track, turns it into a
 * fraction and hands that to SetNormalizedValue. OnPointerDown has to set the grip offset before
 * any drag uses it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/EventSystem.h"

namespace engine {

float Slider::ClampValue(float value) const {
  // A NaN never equals the stored value and would spread to the anchors, so it becomes the
  // minimum.
  if (std::isnan(value)) value = minValue_;
  // A range given the wrong way round is still a range.
  const float lo = std::fmin(minValue_, maxValue_), hi = std::fmax(minValue_, maxValue_);
  float v = Clamp(value, lo, hi);
  if (wholeNumbers_) v = std::nearbyint(v);  // halves to the even neighbour
  return v;
}

void Slider::Set(float value, bool sendCallback) {
  const float v = ClampValue(value);
  // Also ends the recursion when a listener sets the same value again.
  if (v == value_) return;
  value_ = v;
  // Value and visuals are up to date before the listeners run, so they may read the slider or set
  // it again.
  UpdateVisuals();
  if (sendCallback) onValueChanged_.Invoke(v);
}

float Slider::normalizedValue() const {
  // Equal ends would divide zero by zero.
  if (minValue_ == maxValue_) return 0;
  // A reversed range works too: from 10 to 0, the value 8 gives -2 / -10 = 0.2.
  return Clamp((value_ - minValue_) / (maxValue_ - minValue_), 0, 1);
}

void Slider::SetNormalizedValue(float normalized) {
  // Whole numbers still apply: 0.33 of 0..10 is 3.3 and becomes 3.
  SetValue(Lerp(minValue_, maxValue_, Clamp(normalized, 0, 1)));
}

void Slider::SetMinValue(float value) {
  if (minValue_ == value) return;
  minValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (maxValue_ == value) return;
  maxValue_ = value;
  Set(value_, true);
  // Set returns early if the value still fits, yet its place has changed: 5 is halfway along 0..10
  // but a quarter along 0..20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (wholeNumbers_ == whole) return;
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetFillRect(Transform* fill) {
  fillRect_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(Transform* handle) {
  handleRect_ = handle;
  UpdateVisuals();
}

int Slider::axis() const {
  return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
  return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);  // the template's value may lie outside its range
  // Needed even when the value was in range, as Set then draws nothing.
  UpdateVisuals();
}

void Slider::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  fillRect_ = Remap(fillRect_, map);
  handleRect_ = Remap(handleRect_, map);
  onValueChanged_.RemapReferences(map);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  auto set = [a](Vector2& v, float value) { (a == 0 ? v.x : v.y) = value; };
  if (Transform* fill = fillRect_.get()) {
    Vector2 min{0, 0}, max{1, 1};
    // At 0.3 the fill spans 0..0.3 of its parent, or 0.7..1 when reversed, so it grows from the
    // other end.
    if (reversed()) {
      set(min, 1 - n);
    } else {
      set(max, n);
    }
    fill->SetAnchors(min, max);
  }
  if (Transform* handle = handleRect_.get()) {
    // Starts from the present anchors because only those along the slider's axis change; both get
    // the same value, which pins the handle to a point there.
    Vector2 min = handle->anchorMin(), max = handle->anchorMax();
    const float at = reversed() ? 1 - n : n;
    set(min, at);
    set(max, at);
    handle->SetAnchors(min, max);
  }
}

Transform* Slider::ClickRect() const {
  // The handle's anchors are fractions of its parent, so measuring the pointer in that same
  // rectangle makes the two agree.
  if (Transform* handle = handleRect_.get(); handle != nullptr && handle->parentTransform() != nullptr) {
    return handle->parentTransform();
  }
  if (Transform* fill = fillRect_.get(); fill != nullptr && fill->parentTransform() != nullptr) {
    return fill->parentTransform();
  }
  return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  Transform* track = ClickRect();
  if (track == nullptr) return;
  const Rect r = track->rect();
  const float size = axis() == 0 ? r.width : r.height;
  if (size <= 0) return;
  const Vector2 local = EventSystem::ScreenToLocal(*track, eventData.position) - offset_;
  // The rectangle's origin need not be 0: with x = -100 and width 200, a pointer at 50 is 150
  // along, so t is 0.75, or 0.25 when reversed.
  const float along = axis() == 0 ? local.x - r.x : local.y - r.y;
  const float t = Clamp(along / size, 0, 1);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  Selectable::OnPointerDown(eventData);
  // Clears the last grip, so that a press on the bare track goes straight to the pointer.
  offset_ = {};
  Transform* handle = handleRect_.get();
  if (handle != nullptr) {
    const Vector2 inHandle = EventSystem::ScreenToLocal(*handle, eventData.position);
    if (handle->rect().Contains(inHandle)) {
      // Grip offset in the track's space: where the pointer is, less where the handle's centre is.
      if (Transform* track = ClickRect()) {
        const Rect hr = handle->rect();
        const Vector2 centre = handle->LocalToParent().Apply({hr.x + hr.width / 2, hr.y + hr.height / 2});
        // Gripped 4 units right of its centre, the handle gets an offset of 4, which UpdateDrag
        // takes off again. The return below leaves the value untouched until the pointer moves.
        offset_ = EventSystem::ScreenToLocal(*track, eventData.position) - centre;
      }
      return;
    }
  }
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
  // Asked on each move, so a slider switched off during a drag stops following.
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

}  // namespace engine
