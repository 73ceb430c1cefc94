#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace bombclear {

// Fits the game area to the display: between the tallest (Tall) and the widest (Wide) aspect the
// game area takes the display's shape; beyond them it keeps the limit and bars fill the rest. The
// safe area inside it avoids the device's cut-outs and keeps at least the design size (the
// canvas scaler's reference resolution), scaled down to fit. Recomputed whenever the display
// changes size.
class ScreenFit : public engine::ComponentOf<ScreenFit> {
 public:
  static inline engine::Ref<ScreenFit> Ins;

  engine::Ref<engine::Canvas> Canvas;
  engine::Vector2 Tall{1125, 2436};
  engine::Vector2 Wide{3, 4};
  bool BottomMargin = true;
  engine::Ref<engine::Transform> GameArea;
  engine::Ref<engine::Transform> SafeArea;  // optional
  engine::Ref<engine::Transform> LeftEdge, RightEdge, TopEdge, BottomEdge;
  engine::Vector2 lastSize{0, 0};

  // The fit step: does nothing when a reference is missing, the limits contradict each other, or
  // the display size is the one it last fitted.
  void Fit();
  // The device's safe area in canvas units about the display's centre, cut to `gameArea`; the
  // empty rectangle at (0, 0) when the two do not overlap.
  engine::Rect SafeRect(float k, engine::Rect gameArea) const;

  static void Register();

 protected:
  void Awake() override;
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Vector2 refusedSize_{-1, -1};  // the display size contradictory limits were reported for
};

}  // namespace bombclear
