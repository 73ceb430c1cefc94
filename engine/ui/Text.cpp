/*
 * Draws a string as one textured quad and measures the size it would like to have. Render works
 * out the font size in screen pixels, breaks and rasterises the lines into a texture when an input
 * has changed, then places that texture in the rectangle by the alignment. The raster is kept
 * between frames, so an unchanged text costs only the quad. Measuring and drawing share the same
 * line breaking, but measuring uses the plain font size and drawing the scaled one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

Font::Weight WeightOf(Text::Style style) {
  return style == Text::Style::Bold ? Font::Weight::Bold : Font::Weight::Regular;
}

// The anchors are counted row by row, so 5 is column 2 and row 1: middle right.
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}
int Row(TextAnchor a) {
  return static_cast<int>(a) / 3;  // 0 upper, 1 middle, 2 lower
}

std::vector<TextLine> Lines(const std::string& text, int pixelSize, Font::Weight weight, bool wrap,
                            float width) {
  return BreakLines(text, width, wrap, [&](char32_t c) { return Font::Advance(c, pixelSize, weight); });
}

float BlockHeight(size_t lines, float lineHeight, float spacing) {
  // The spacing stretches the steps between lines but not the last line: three lines of 20 at 1.5
  // make 2 * 30 + 20 = 80.
  return lines == 0 ? 0 : lineHeight * spacing * static_cast<float>(lines - 1) + lineHeight;
}

}  // namespace

// The text as last rasterised, with what it was rasterised for.
struct Text::Raster {
  // All fields but the texture form the key that Render compares; anything new that alters the
  // pixels has to be added there too.
  std::string text;
  int pixelSize = 0;
  float wrapWidth = 0;
  int column = 0;
  float lineSpacing = 0;
  Style style = Style::Normal;
  std::shared_ptr<Texture2D> texture;
};

Text::Text() = default;
// The raster is not copied; the new text builds its own at its first Render.
Text::Text(const Text& other)
    : ComponentOf(other),
      text_(other.text_),
      fontSize_(other.fontSize_),
      alignment_(other.alignment_),
      horizontalOverflow_(other.horizontalOverflow_),
      lineSpacing_(other.lineSpacing_),
      style_(other.style_) {}
// Defined here because Raster is a complete type only in this file.
Text::~Text() = default;

void Text::SetLanguage(const std::string& language) {
  Font::SetLanguage(language);
}

float Text::preferredWidth() const {
  float width = 0;
  // Measured without wrapping, so the result does not depend on the present width.
  for (const TextLine& line : Lines(text_, fontSize_, WeightOf(style_), false, 0))
    width = std::max(width, line.width);
  return width;
}

float Text::preferredHeight() const {
  const bool wrap = horizontalOverflow_ == Overflow::Wrap;
  // A wrapped height depends on the rectangle's width, so the width must be settled before this is
  // asked.
  const size_t n = Lines(text_, fontSize_, WeightOf(style_), wrap, transform().rect().width).size();
  return BlockHeight(n, Font::LineHeight(fontSize_, WeightOf(style_)), lineSpacing_);
}

void Text::Render(RenderContext& context) const {
  const Color tint = DrawColor(context.alpha());
  if (tint.a <= 0 || text_.empty()) return;
  const Affine2& m = context.localToScreen();
  // Screen pixels per local unit; the text is rasterised at its size on screen so it stays sharp.
  const float scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  // Written this way round so that NaN is turned away along with zero.
  if (!(scale > 0)) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * scale)));
  const Rect rect = context.graphicRect();
  const bool wrap = horizontalOverflow_ == Overflow::Wrap;
  // In pixels, to match the pixel size the lines are measured at. Infinity equals itself, so
  // unwrapped text still matches its key.
  const float wrapWidth = wrap ? rect.width * scale : std::numeric_limits<float>::infinity();
  const Font::Weight weight = WeightOf(style_);

  if (!raster_) raster_ = std::make_unique<Raster>();
  Raster& r = *raster_;
  // The colour is not compared: it is applied to the quad, so a fade does not rasterise again.
  if (!r.texture || r.text != text_ || r.pixelSize != pixelSize || r.wrapWidth != wrapWidth ||
      r.column != Column(alignment_) || r.lineSpacing != lineSpacing_ || r.style != style_) {
    // Leaves the key as it was, so the next Render tries again.
    if (!Font::Available()) return;
    std::vector<TextLine> lines = Lines(text_, pixelSize, weight, wrap, wrapWidth);
    const float lineHeight = Font::LineHeight(pixelSize, weight);
    float widest = 0;
    for (TextLine& line : lines) {
      // Drawn, a line may come out wider than its glyphs' advances add up to.
      const std::string_view drawn = std::string_view(text_).substr(line.begin, line.end - line.begin);
      line.width = std::max(line.width, Font::LineWidth(drawn, pixelSize, weight));
      widest = std::max(widest, line.width);
    }
    const int width = static_cast<int>(std::ceil(widest)) + 1;
    const int height = static_cast<int>(std::ceil(BlockHeight(lines.size(), lineHeight, lineSpacing_)));
    if (!r.texture) r.texture = std::make_shared<Texture2D>(width, height);
    r.texture->Reset(width, height);
    for (size_t i = 0; i < lines.size(); ++i) {
      // In a texture 101 wide, a line of 60 leaves 41 free: it starts at 41 when right aligned and
      // at 21 (20.5 rounded) when centred.
      const float free = static_cast<float>(width) - lines[i].width;
      const int x = static_cast<int>(std::lround(Column(alignment_) == 0   ? 0
                                                 : Column(alignment_) == 1 ? free / 2
                                                                           : free));
      const int y = static_cast<int>(std::lround(lineHeight * lineSpacing_ * static_cast<float>(i)));
      Font::DrawLine(std::string_view(text_).substr(lines[i].begin, lines[i].end - lines[i].begin), pixelSize,
                     weight, *r.texture, x, y);
    }
    // Recorded only after drawing, so the key describes what the texture really holds.
    r.text = text_, r.pixelSize = pixelSize, r.wrapWidth = wrapWidth, r.column = Column(alignment_);
    r.lineSpacing = lineSpacing_, r.style = style_;
  }
  // No lines give a height of 0 and nothing to draw.
  if (r.texture->width() == 0 || r.texture->height() == 0) return;

  // The block in local units, placed in the rectangle by the alignment.
  const float w = static_cast<float>(r.texture->width()) / scale;
  // Dividing by the scale undoes the enlargement: 42 pixels at scale 1.5 cover 28 units.
  const float h = static_cast<float>(r.texture->height()) / scale;
  const int column = Column(alignment_), row = Row(alignment_);
  float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) / 2 : rect.x + rect.width - w;
  // Local y grows upwards, so the upper row is measured from the rectangle's top. A block taller
  // than the rectangle runs over on the side away from its anchor, or on both when centred.
  float y = row == 0 ? rect.y + rect.height - h : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y;
  if (m.b == 0 && m.c == 0) {
    // Unrotated: put the texels on whole pixels, or the filter would blur every glyph.
    const Vector2 corner = m.Apply({x, y + h});
    // The correction is in screen pixels and goes back to local units: a corner at 10.4 with m.a =
    // 2 moves x by -0.2. Neither divisor can be 0 here, as the scale is above 0 and b and c are 0.
    x += (std::round(corner.x) - corner.x) / m.a;
    y += (std::round(corner.y) - corner.y) / m.d;
  }
  context.DrawQuad(TextureRef::Pixels(*r.texture), {x, y, w, h}, {0, 0, 1, 1}, tint);
}

}  // namespace engine
