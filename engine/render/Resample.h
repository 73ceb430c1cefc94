#pragma once

namespace engine {

class Texture2D;

// Resamples the texels [x, x + w) × [y, y + h) of `source` to the whole of `target` (at its size):
// an area average where it shrinks (every texel counts by how much of it a pixel covers) and a
// bilinear blend where it grows, on premultiplied colour so transparent texels add no colour
// fringe. Texels outside the rectangle are never read, so atlas neighbours do not bleed in.
void ResampleRect(const Texture2D& source, int x, int y, int w, int h, Texture2D& target);

}  // namespace engine
