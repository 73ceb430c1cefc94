#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"

namespace engine {

// A view that pans its content by drags (and the wheel). Released with speed, the content glides on
// and slows down (inertia, the speed keeping decelerationRate of itself per second); pulled past an
// edge, it follows the pointer less and less and springs back once released, within about
// `elasticity` seconds (elastic movement), or it stops at the edge (clamped), or roams freely
// (unrestricted). The content's bounds are measured from its corners as drawn, so a scaled
// (zoomed) content pans over its scaled size.
//
// The drag handlers may also be called directly by other components that take the pointer's drag
// themselves and pass it on (a board cell does).
class ScrollRect : public ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  Transform* content() const { return content_.get(); }
  void SetContent(Transform* content) { content_ = content; }
  // The visible area; its own transform when none is set.
  Transform* viewport() const { return viewport_.get(); }
  void SetViewport(Transform* viewport) { viewport_ = viewport; }
  Transform& viewRect() const;

  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType type) { movementType_ = type; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds > 0 ? seconds : 0; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = Clamp(rate, 0, 1); }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float units) { scrollSensitivity_ = units; }

  // Content units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity_ = {}; }

  // 0 = the content's left (bottom) edge at the view's, 1 = its right (top) edge at the view's.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 position);
  UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };

  void UpdateBounds();
  // How far the content must move to be back in bounds, were it moved by `delta`.
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedAxis(int axis) const;
  void SetNormalizedAxis(int axis, float value);

  Ref<Transform> content_;
  Ref<Transform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1;
  UIEvent<Vector2> onValueChanged_;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_;
};

}  // namespace engine
