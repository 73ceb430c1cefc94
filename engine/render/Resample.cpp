/*
 * Scales a rectangle of RGBA texels to a target's size in two passes: across each source row into
 * a float buffer, then down its columns into the target's bytes. Each pass takes its source
 * positions and weights from a table built by Taps for that axis, so one axis may shrink while the
 * other grows. Colour stays multiplied by alpha between the passes and is divided by it only at
 * the end.
 */
#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

struct Tap {
  int index;
  float weight;
};

// For each of `out` target positions, the source positions (0..in) it takes and their weights.
std::vector<std::vector<Tap>> Taps(int in, int out) {
  std::vector<std::vector<Tap>> taps(out);
  const float ratio = static_cast<float>(in) / static_cast<float>(out);
  for (int i = 0; i < out; ++i) {
    if (ratio >= 1) {
      // Shrinking 3 to 2 gives ratio 1.5: position 0 spans 0 to 1.5, so it takes texel 0 with
      // weight 1 / 1.5 = 0.67 and texel 1 with 0.33.
      const float a = static_cast<float>(i) * ratio, b = a + ratio;
      for (int s = static_cast<int>(std::floor(a)); s < static_cast<int>(std::ceil(b)) && s < in; ++s) {
        const float cover = std::min(b, static_cast<float>(s + 1)) - std::max(a, static_cast<float>(s));
        if (cover > 1e-6f) taps[i].push_back({s, cover / ratio});
      }
    } else {
      // Growing 2 to 4 gives ratio 0.5: position 0 has centre -0.25, so s0 is -1 and t is 0.75.
      // Both taps clamp to texel 0 and their weights still add up to 1.
      const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
      const int s0 = static_cast<int>(std::floor(centre));
      const float t = centre - static_cast<float>(s0);
      taps[i].push_back({std::clamp(s0, 0, in - 1), 1 - t});
      taps[i].push_back({std::clamp(s0 + 1, 0, in - 1), t});
    }
  }
  return taps;
}

}  // namespace

void ResampleRect(const Texture2D& source, int x, int y, int w, int h, Texture2D& target) {
  const int tw = target.width(), th = target.height();
  x = std::clamp(x, 0, source.width());
  y = std::clamp(y, 0, source.height());
  w = std::clamp(w, 0, source.width() - x);
  h = std::clamp(h, 0, source.height() - y);
  // Leaves the target as it was, not marked changed; past here neither axis can make Taps divide
  // by zero.
  if (tw == 0 || th == 0 || w == 0 || h == 0) return;

  // Rows of the rectangle, premultiplied, resampled across: h rows of tw pixels.
  const auto across = Taps(w, tw);
  std::vector<float> rows(static_cast<size_t>(h) * tw * 4, 0);
  const uint8_t* src = source.pixels();
  for (int row = 0; row < h; ++row) {
    const uint8_t* line = src + (static_cast<size_t>(y + row) * source.width() + x) * 4;
    float* outLine = rows.data() + static_cast<size_t>(row) * tw * 4;
    for (int i = 0; i < tw; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (const Tap& tap : across[i]) {
        const uint8_t* p = line + tap.index * 4;
        const float alpha = p[3] * tap.weight;
        r += p[0] * alpha, g += p[1] * alpha, b += p[2] * alpha, a += alpha;
      }
      float* o = outLine + i * 4;
      o[0] = r, o[1] = g, o[2] = b, o[3] = a;
    }
  }
  // Then down the columns, back to straight alpha.
  const auto down = Taps(h, th);
  uint8_t* dst = target.mutablePixels();
  for (int j = 0; j < th; ++j) {
    for (int i = 0; i < tw; ++i) {
      float r = 0, g = 0, b = 0, a = 0;
      for (const Tap& tap : down[j]) {
        const float* p = rows.data() + (static_cast<size_t>(tap.index) * tw + i) * 4;
        r += p[0] * tap.weight, g += p[1] * tap.weight, b += p[2] * tap.weight, a += p[3] * tap.weight;
      }
      uint8_t* o = dst + (static_cast<size_t>(j) * tw + i) * 4;
      // Nothing visible contributes, and dividing by this alpha would be undefined.
      if (a <= 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = static_cast<uint8_t>(std::min(255.0f, r / a + 0.5f));
      o[1] = static_cast<uint8_t>(std::min(255.0f, g / a + 0.5f));
      o[2] = static_cast<uint8_t>(std::min(255.0f, b / a + 0.5f));
      o[3] = static_cast<uint8_t>(std::min(255.0f, a + 0.5f));
    }
  }
  target.MarkChanged();
}

}  // namespace engine
