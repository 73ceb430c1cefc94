#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PelPlugin::Security {

// Raw binary data: cipher input and output, file contents, decoded Base64.
using Bytes = std::vector<std::uint8_t>;

// The bytes of a text, seen without copying.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The characters of a byte sequence, seen without copying.
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(std::string_view text) {
  const auto view = AsBytes(text);
  return {view.begin(), view.end()};
}

inline std::string ToText(std::span<const std::uint8_t> bytes) {
  return std::string(AsText(bytes));
}

}  // namespace PelPlugin::Security
