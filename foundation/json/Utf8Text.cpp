/*
 * Tests whether UTF-8 text is already in the reader's normal form, and appends a normalised copy
 * of text that may not be. Both functions step through DecodeUtf8 and must agree on what is
 * normal. A byte that starts no character, or a high surrogate directly followed by a low one, is
 * not normal; a lone three-byte surrogate is, and passes through unchanged.
 */
#include "foundation/json/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace PelPlugin::Data::Json {

namespace {

bool IsHigh(uint32_t code) {
  return code >= 0xD800 && code <= 0xDBFF;
}
bool IsLow(uint32_t code) {
  return code >= 0xDC00 && code <= 0xDFFF;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool IsNormalText(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  bool after_high = false;
  while (p < end) {
    if (*p < 0x80) {
      // Runs of ASCII, which even non-Latin text is full of, eight bytes at a time.
      uint64_t word;
      while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) p += 8;
      while (p < end && *p < 0x80) ++p;
      // ASCII separates surrogates, so a high one before the run cannot pair with a low one after
      // it.
      after_high = false;
      continue;
    }
    Utf8Character c = DecodeUtf8(p, end);
    if (c.length == 0 || (after_high && IsLow(c.code))) return false;
    after_high = IsHigh(c.code);
    p += c.length;
  }
  return true;
}

void AppendNormalText(std::string& out, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    Utf8Character c = DecodeUtf8(p, end);
    if (c.length == 0) {
      // Advancing a single byte gives each undecodable byte its own U+FFFD.
      AppendUtf8(out, 0xFFFD);
      ++p;
      continue;
    }
    p += c.length;
    if (IsHigh(c.code) && p < end) {
      Utf8Character next = DecodeUtf8(p, end);
      if (next.length != 0 && IsLow(next.code)) {
        // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(out, 0x10000 + ((c.code - 0xD800) << 10) + (next.code - 0xDC00));
        p += next.length;
        continue;
      }
    }
    // An unpaired high surrogate also lands here; next was only peeked at, so the loop decodes it
    // again.
    AppendUtf8(out, c.code);
  }
}

}  // namespace PelPlugin::Data::Json
