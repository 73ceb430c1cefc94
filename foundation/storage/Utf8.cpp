/*
 * Walks the text one code point at a time: the lead byte gives the length, the smallest code
 * allowed for that length and the top bits, and each continuation byte adds six bits.
 */
#include "foundation/storage/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace PelPlugin::Security {

bool IsValidUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // The bounds test comes first, so a sequence cut off by the end of the text fails instead of
  // reading past it.
  const auto isContinuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, min = 0x80, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, min = 0x800, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, code = lead & 0x07u;
    } else {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (!isContinuation(i + k)) return false;
      code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // For example, C0 80 decodes to 0, below its min of 0x80, and is refused.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace PelPlugin::Security
