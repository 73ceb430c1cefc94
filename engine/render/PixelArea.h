#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

// A rectangle of whole pixels of a render target, as SDL counts them: origin at the top-left,
// y down, right and bottom edges excluded. Empty when it has no pixel.
struct PixelArea {
  int left = 0, top = 0, right = 0, bottom = 0;

  // The pixels a shape spanning these coordinates can touch: its edges rounded outwards, and one
  // more pixel on each side for the rasteriser's own rounding.
  static PixelArea Around(float minX, float minY, float maxX, float maxY) {
    return {static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
            static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
  }

  bool empty() const { return right <= left || bottom <= top; }
  int width() const { return empty() ? 0 : right - left; }
  int height() const { return empty() ? 0 : bottom - top; }
  bool operator==(const PixelArea&) const = default;

  bool Intersects(const PixelArea& o) const {
    return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool Contains(const PixelArea& o) const {
    return o.empty() || (left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom);
  }
  // The smallest area holding both.
  PixelArea United(const PixelArea& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  // The parts of this area outside `hole`: above, below, left and right of it (some empty).
  std::array<PixelArea, 4> Outside(const PixelArea& hole) const {
    const int top2 = std::max(top, hole.top), bottom2 = std::min(bottom, hole.bottom);
    return {PixelArea{left, top, right, std::min(bottom, hole.top)},
            PixelArea{left, std::max(top, hole.bottom), right, bottom},
            PixelArea{left, top2, std::min(right, hole.left), bottom2},
            PixelArea{std::max(left, hole.right), top2, right, bottom2}};
  }
  PixelArea Intersected(const PixelArea& o) const {
    const PixelArea r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                      std::min(bottom, o.bottom)};
    return r.empty() ? PixelArea{} : r;
  }
};

}  // namespace engine
