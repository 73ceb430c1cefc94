#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventHandlers.h"

namespace bombclear {

// What the three pointer-feedback components share: the target transform, the value remembered at
// start, and the linear animations towards hover, pressed and rest. Each derived class says which
// value it animates (Value), how it reads and writes it, and how hover and pressed combine with
// the value at rest.
template <typename Derived, typename Value>
class UIButtonFeedback : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Transform> tweenTarget;
  bool mStarted = false;

  void OnPointerEnter(engine::PointerEventData&) override { AnimateTo(self().Combined(self().hover)); }
  void OnPointerExit(engine::PointerEventData&) override { AnimateTo(self().Rest()); }
  void OnPointerDown(engine::PointerEventData&) override { AnimateTo(self().Combined(self().pressed)); }
  void OnPointerUp(engine::PointerEventData&) override { AnimateTo(self().Rest()); }

 protected:
  UIButtonFeedback() = default;
  UIButtonFeedback(const UIButtonFeedback& other)
      : engine::Component(other), tweenTarget(other.tweenTarget) {}

  void Start() override {
    if (mStarted) return;
    if (!tweenTarget) tweenTarget = &transform();
    self().Remember(*tweenTarget);
    mStarted = true;
  }

  // Snaps back to rest when disabled in the middle of an animation.
  void OnDisable() override {
    if (!mStarted || !tweenTarget) return;
    if (engine::Tweens::Kill(tweenTarget.get(), Derived::kProperty) > 0)
      Derived::Write(*tweenTarget, self().Rest());
  }

  std::shared_ptr<engine::Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }

  void AnimateTo(const Value& to) {
    if (!mStarted || !tweenTarget) return;
    engine::Tweens::Kill(tweenTarget.get(), Derived::kProperty);  // the new one replaces it
    Derived::Animate(*tweenTarget, to, self().duration)->SetEase(engine::Ease::Linear);
  }
};

// Moves the button by an offset while hovered or pressed.
class UIButtonOffset : public UIButtonFeedback<UIButtonOffset, engine::Vector3> {
 public:
  static constexpr engine::TweenProperty kProperty = engine::TweenProperty::Position;
  engine::Vector3 mPos;
  engine::Vector3 hover{0, 0, 0};
  engine::Vector3 pressed{2, -2, 0};
  float duration = 0.2f;

  void Remember(engine::Transform& t) { mPos = t.localPosition(); }
  engine::Vector3 Rest() const { return mPos; }
  engine::Vector3 Combined(engine::Vector3 offset) const { return mPos + offset; }
  static void Write(engine::Transform& t, engine::Vector3 v) { t.SetLocalPosition(v); }
  static engine::TweenPtr Animate(engine::Transform& t, engine::Vector3 to, float d) {
    return engine::Tweens::LocalMove(t, to, d);
  }
};

// Turns the button while hovered or pressed (Euler angles; the UI turns about z only).
class UIButtonRotation : public UIButtonFeedback<UIButtonRotation, float> {
 public:
  static constexpr engine::TweenProperty kProperty = engine::TweenProperty::Rotation;
  float mRot = 0;
  engine::Vector3 hover{0, 0, 0};
  engine::Vector3 pressed{0, 0, 0};
  float duration = 0.2f;

  void Remember(engine::Transform& t) { mRot = t.localRotation(); }
  float Rest() const { return mRot; }
  float Combined(engine::Vector3 euler) const { return mRot + euler.z; }
  static void Write(engine::Transform& t, float v) { t.SetLocalRotation(v); }
  static engine::TweenPtr Animate(engine::Transform& t, float to, float d) {
    return engine::Tweens::Rotate(t, to, d);
  }
};

// Scales the button while hovered or pressed (absolute scales).
class UIButtonScale : public UIButtonFeedback<UIButtonScale, engine::Vector3> {
 public:
  static constexpr engine::TweenProperty kProperty = engine::TweenProperty::Scale;
  engine::Vector3 mScale = engine::Vector3::one();
  engine::Vector3 hover{1, 1, 1};
  engine::Vector3 pressed{0.95f, 0.95f, 0.95f};
  float duration = 0.1f;

  void Remember(engine::Transform& t) { mScale = t.localScale(); }
  engine::Vector3 Rest() const { return mScale; }
  engine::Vector3 Combined(engine::Vector3 scale) const { return scale; }
  static void Write(engine::Transform& t, engine::Vector3 v) { t.SetLocalScale(v); }
  static engine::TweenPtr Animate(engine::Transform& t, engine::Vector3 to, float d) {
    return engine::Tweens::Scale(t, to, d);
  }
};

}  // namespace bombclear
