#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace PelPlugin::Data::Json {

// Reading a UTF-8 character that may also be a surrogate in its three-byte form (how the JSON
// layer keeps a lone \u escape). Gives the code point and its byte length, or length 0 for a byte
// that starts no character (then it stands for U+FFFD).
struct Utf8Character {
  uint32_t code = 0xFFFD;
  size_t length = 0;
};
// Inline: the writer decodes every non-ASCII character it escapes.
inline Utf8Character DecodeUtf8(const unsigned char* p, const unsigned char* end) {
  auto continues = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  unsigned char lead = *p;
  auto available = static_cast<size_t>(end - p);
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF && available >= 2 && continues(p[1]))
    return {((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu), 2};
  if (lead >= 0xE0 && lead <= 0xEF && available >= 3 && continues(p[1]) && continues(p[2]) &&
      (lead != 0xE0 || p[1] >= 0xA0))
    return {((lead & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), 3};
  if (lead >= 0xF0 && lead <= 0xF4 && available >= 4 && continues(p[1]) && continues(p[2]) &&
      continues(p[3]) && (lead != 0xF0 || p[1] >= 0x90) && (lead != 0xF4 || p[1] <= 0x8F))
    return {((lead & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu), 4};
  return {0xFFFD, 0};
}

// Text as the reader keeps it: bytes that form no character become U+FFFD, and a high surrogate
// directly followed by a low one becomes the character they encode. True when `text` already is so.
bool IsNormalText(std::string_view text);
void AppendNormalText(std::string& out, std::string_view text);

}  // namespace PelPlugin::Data::Json
