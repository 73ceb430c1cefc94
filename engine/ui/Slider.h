#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value between minValue and maxValue (whole numbers only when wholeNumbers), shown by a fill
// rectangle that grows from the start edge and a handle placed along the track. Pressing the track
// moves the value to the pointer; dragging moves it along (a drag starts at once, without the drag
// threshold); pressing the handle keeps the grip offset so it does not jump.
class Slider : public ComponentOf<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float value() const { return value_; }
  // Clamps (and rounds) the value; tells the listeners when it changed.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // Changing the range or the rounding re-clamps the value (telling the listeners of a change).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);

  UIEvent<float>& onValueChanged() { return onValueChanged_; }

  Transform* fillRect() const { return fillRect_.get(); }
  void SetFillRect(Transform* fill);
  Transform* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(Transform* handle);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void Set(float value, bool sendCallback);
  float ClampValue(float value) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int axis() const;
  bool reversed() const;
  // The rectangle the pointer is measured against: the handle's parent, else the fill's.
  Transform* ClickRect() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Ref<Transform> fillRect_;
  Ref<Transform> handleRect_;
  Vector2 offset_;  // where the handle was gripped, from its centre
  UIEvent<float> onValueChanged_;
};

}  // namespace engine
