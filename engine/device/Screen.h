#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

// The display the game draws on: its size in pixels, the part of it clear of cut-outs and rounded
// corners (the safe area, in pixels with the origin at the bottom-left), and its density. The window
// sets the size when it opens and whenever it is resized; on a desktop the safe area is the whole
// window unless a test or a script overrides it.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static Vector2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  static Rect safeArea();
  // Dots per inch; 0 when the system does not say.
  static float dpi() { return dpi_; }

  static void SetSize(int width, int height);
  static void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 0; }
  // A fixed safe area (a phone's cut-out in a test); nothing goes back to the whole screen.
  static void OverrideSafeArea(std::optional<Rect> area) { safeOverride_ = area; }
  // Back to the defaults: the design size of a phone, no override.
  static void Reset();

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline float dpi_ = 0;
  static inline std::optional<Rect> safeOverride_;
};

}  // namespace engine
