#include "foundation/json/Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace PelPlugin::Data::Json {

namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}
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

Utf8Character DecodeUtf8(const unsigned char* p, const unsigned char* end) {
  unsigned char lead = *p;
  auto available = static_cast<size_t>(end - p);
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF && available >= 2 && IsContinuation(p[1]))
    return {((lead & 0x1Fu) << 6) | (p[1] & 0x3Fu), 2};
  if (lead >= 0xE0 && lead <= 0xEF && available >= 3 && IsContinuation(p[1]) && IsContinuation(p[2]) &&
      (lead != 0xE0 || p[1] >= 0xA0))
    return {((lead & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), 3};
  if (lead >= 0xF0 && lead <= 0xF4 && available >= 4 && IsContinuation(p[1]) && IsContinuation(p[2]) &&
      IsContinuation(p[3]) && (lead != 0xF0 || p[1] >= 0x90) && (lead != 0xF4 || p[1] <= 0x8F))
    return {((lead & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu), 4};
  return {0xFFFD, 0};
}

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
      AppendUtf8(out, 0xFFFD);
      ++p;
      continue;
    }
    p += c.length;
    if (IsHigh(c.code) && p < end) {
      Utf8Character next = DecodeUtf8(p, end);
      if (next.length != 0 && IsLow(next.code)) {
        AppendUtf8(out, 0x10000 + ((c.code - 0xD800) << 10) + (next.code - 0xDC00));
        p += next.length;
        continue;
      }
    }
    AppendUtf8(out, c.code);
  }
}

}  // namespace PelPlugin::Data::Json
