#include "engine/device/Screen.h"

#include "engine/core/PictureChanges.h"

namespace engine {

Rect Screen::safeArea() {
  if (safeOverride_) return *safeOverride_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::SetSize(int width, int height) {
  // Root canvases cover the screen: a new size is a new picture.
  PictureChanges::Set(width_, width > 0 ? width : 1);
  PictureChanges::Set(height_, height > 0 ? height : 1);
}

void Screen::Reset() {
  SetSize(1080, 1920);
  dpi_ = 0;
  safeOverride_.reset();
}

}  // namespace engine
