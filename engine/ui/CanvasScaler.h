#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Sets the scale factor of the root canvas on its object from the screen size, so that a layout
// made for the reference resolution (the design size, portrait 1080 × 1920 by default) fits the
// screen. The modes:
// - Expand (the default): the whole design size stays visible; the canvas grows along the axis
//   where the screen is relatively longer (factor = min(W / rx, H / ry)). A portrait phone taller
//   than the design keeps the design width; a landscape window keeps the design height.
// - MatchWidthOrHeight: factor = (W / rx)^(1 − m) · (H / ry)^m with `matchWidthOrHeight` m, so 0
//   keeps the width, 1 the height, and values between blend them logarithmically.
// - ConstantPixelSize: factor = `scaleFactor`.
class CanvasScaler : public ComponentOf<CanvasScaler> {
 public:
  enum class Mode { Expand, MatchWidthOrHeight, ConstantPixelSize };

  Mode mode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 size);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = Clamp(match, 0, 1); }
  float constantScaleFactor() const { return constantScale_; }
  void SetConstantScaleFactor(float factor) { constantScale_ = factor > 0 ? factor : 1; }

  // The factor for a screen of `screen` pixels.
  float FactorFor(Vector2 screen) const;
  // Applies the factor for the current screen to the canvas on this object.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  Mode mode_ = Mode::Expand;
  Vector2 referenceResolution_{1080, 1920};
  float match_ = 0;
  float constantScale_ = 1;
};

}  // namespace engine
