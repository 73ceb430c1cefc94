#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"

namespace bombclear {

// Told the new zoom factor after each change.
using ResizeScrollEvent = engine::UIEvent<float>;

// Zooms a scroll view's content by whole steps with the mouse wheel (or any scroll delta).
class UIScroll : public engine::ComponentOf<UIScroll>, public engine::IScrollHandler {
 public:
  float minFactor = 1;
  float maxFactor = 3;
  bool wholeSizeFactor = true;
  ResizeScrollEvent _onResize;
  float _sizeFactor = 1;
  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Transform> viewport;

  float SizeFactor() const;
  void SetSizeFactor(float value) { SetFactor(value); }
  void SetFactor(float value);
  ResizeScrollEvent& OnResize() { return _onResize; }
  void OnScroll(engine::PointerEventData& event) override;

  // The value clamped to [minFactor, maxFactor] and, with wholeSizeFactor, rounded half to even.
  float ClampFactorValue(float value) const;

 protected:
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace bombclear
