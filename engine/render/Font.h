#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture2D;

// The UI's font: one family that covers Latin, Chinese, Japanese and Korean, found through
// fontconfig and opened with SDL_ttf once per weight, sized to each pixel size asked for. The
// language picks the regional glyph forms; every language's characters are there in any case.
class Font {
 public:
  enum class Weight { Regular, Bold };

  // Whether a font could be found and opened; false means texts draw nothing (an error is logged
  // once).
  static bool Available();
  // Finds and opens the font on a thread of its own, so that it is ready when the first text is
  // drawn (start-up calls this before it opens the window); the first use waits for it.
  static void Prepare();
  static void SetLanguage(const std::string& language);
  // The file and face index in use, for diagnostics and tests.
  static std::string FilePath();

  // Metrics at `pixelSize` pixels per em.
  static float Advance(char32_t c, int pixelSize, Weight weight);
  static float LineHeight(int pixelSize, Weight weight);
  static bool HasGlyph(char32_t c);
  // The width of a line as DrawLine draws it: the font's kerning and sub-pixel positions make it a
  // little more than the sum of the glyphs' advances on a long line.
  static float LineWidth(std::string_view utf8, int pixelSize, Weight weight);
  // Draws one line of UTF-8 text in white into `into` with its left edge at x and its top at y
  // (pixels), blending over what is there; the glyphs' coverage becomes alpha. Control characters
  // (the carriage return of a line break) draw nothing.
  static void DrawLine(std::string_view utf8, int pixelSize, Weight weight, Texture2D& into, int x, int y);

  // Closes every font (tests, shut-down).
  static void Shutdown();
};

}  // namespace engine
