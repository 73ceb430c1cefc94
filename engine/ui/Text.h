#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// Where a text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A UI text: UTF-8 in one font family that covers Latin, Chinese (simplified and traditional),
// Japanese and Korean, at a size in canvas units, aligned in its rectangle, wrapped at its width
// (or left running over), tinted by its colour. The laid-out text is rasterised once at the size it
// has on screen and kept; it is rasterised again only when the text, the size on screen, the
// rectangle, the alignment or the style change. A colour or alpha change costs nothing.
class Text : public ComponentOf<Text, Graphic> {
 public:
  enum class Overflow { Wrap, Overflow };  // horizontal: wrap at the width, or run past it
  enum class Style { Normal, Bold };

  Text();
  Text(const Text& other);
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    PictureChanges::Mark();
  }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { PictureChanges::Set(fontSize_, size > 0 ? size : 1); }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor anchor) { PictureChanges::Set(alignment_, anchor); }
  Overflow horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(Overflow overflow) { PictureChanges::Set(horizontalOverflow_, overflow); }
  float lineSpacing() const { return lineSpacing_; }  // multiple of the font's line height
  void SetLineSpacing(float spacing) { PictureChanges::Set(lineSpacing_, spacing > 0 ? spacing : 1.0f); }
  Style fontStyle() const { return style_; }
  void SetFontStyle(Style style) { PictureChanges::Set(style_, style); }

  // The size the text needs in canvas units, unwrapped width and the height of its lines at the
  // current width.
  float preferredWidth() const;
  float preferredHeight() const;

  void Render(RenderContext& context) const override;

  // The language whose glyph forms the font should prefer ("zh-Hans", "zh-Hant", "ja", "ko", "en");
  // every one of them renders in any choice, only the regional forms of shared characters differ.
  static void SetLanguage(const std::string& language);

 private:
  struct Raster;  // the cached rasterised block

  std::string text_;
  int fontSize_ = 32;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  Overflow horizontalOverflow_ = Overflow::Wrap;
  float lineSpacing_ = 1;
  Style style_ = Style::Normal;
  mutable std::unique_ptr<Raster> raster_;
};

}  // namespace engine
