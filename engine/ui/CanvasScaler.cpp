/*
 * Derives a scale factor from the screen size by the chosen mode and hands it to the canvas, which
 * refits itself.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::SetReferenceResolution(Vector2 size) {
  // A design size of nothing would divide by zero; keep the last good one.
  if (size.x > 0 && size.y > 0) referenceResolution_ = size;
}

float CanvasScaler::FactorFor(Vector2 screen) const {
  if (screen.x <= 0 || screen.y <= 0) return 1;
  const float byWidth = screen.x / referenceResolution_.x;
  const float byHeight = screen.y / referenceResolution_.y;
  switch (mode_) {
    case Mode::Expand:
      // A 1080 × 2400 screen with the default reference gives min(1, 1.25) = 1.
      return std::min(byWidth, byHeight);
    case Mode::MatchWidthOrHeight:
      // With ratios 2 and 1 and a match of 0.5, the factor is √2 · 1 ≈ 1.41, not the average 1.5.
      return std::pow(byWidth, 1 - match_) * std::pow(byHeight, match_);
    case Mode::ConstantPixelSize:
      return constantScale_;
  }
  return 1;
}

void CanvasScaler::Apply() {
  if (auto* canvas = GetComponent<Canvas>()) {
    canvas->SetScaleFactor(FactorFor(Screen::size()));
  }
}

}  // namespace engine
