#include "engine/device/Screen.h"

namespace engine {

Rect Screen::safeArea() {
  if (safeOverride_) return *safeOverride_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::SetSize(int width, int height) {
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

void Screen::Reset() {
  width_ = 1080;
  height_ = 1920;
  dpi_ = 0;
  safeOverride_.reset();
}

}  // namespace engine
