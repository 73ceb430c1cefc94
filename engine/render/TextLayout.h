#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// One line of a laid-out text: bytes [begin, end) of the text, and its width.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  float width = 0;
};

// Breaks UTF-8 text into lines. A newline always ends a line. With `wrap`, a line ends before it
// would grow wider than `maxWidth`: after the last space that fits (Korean too breaks only at its
// spaces), or between two characters of a script written without spaces (Chinese, Japanese), never
// before closing punctuation nor after opening punctuation. A run of letters, digits and the signs
// that join them ("6〜16", "VIP", "50%") inside such text breaks only before or after the whole
// run. A word or run longer than the whole line is broken between characters. Spaces at a wrap
// are dropped.
// `advance` gives a code point's width.
std::vector<TextLine> BreakLines(std::string_view text, float maxWidth, bool wrap,
                                 const std::function<float(char32_t)>& advance);

// The next code point of UTF-8 text at `pos`, advancing `pos`; U+FFFD for a malformed sequence
// (one byte is skipped).
char32_t NextCodePoint(std::string_view text, size_t& pos);

}  // namespace engine
