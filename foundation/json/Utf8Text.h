#pragma once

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
Utf8Character DecodeUtf8(const unsigned char* p, const unsigned char* end);

// Text as the reader keeps it: bytes that form no character become U+FFFD, and a high surrogate
// directly followed by a low one becomes the character they encode. True when `text` already is so.
bool IsNormalText(std::string_view text);
void AppendNormalText(std::string& out, std::string_view text);

}  // namespace PelPlugin::Data::Json
