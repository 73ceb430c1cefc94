#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/storage/Bytes.h"

namespace PelPlugin::Security::Base64 {

// Standard alphabet with "=" padding.
std::string Encode(std::span<const std::uint8_t> bytes);

// Accepts the standard alphabet only, with complete "=" padding; white space between characters is
// skipped. Anything else (wrong alphabet, missing or misplaced padding, non-zero spare bits) gives
// nullopt.
std::optional<Bytes> Decode(std::string_view text);

}  // namespace PelPlugin::Security::Base64
