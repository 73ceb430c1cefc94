#pragma once

#include <string>
#include <string_view>

namespace PelPlugin::Security {

// The AES key asset of a product: `key` is text whose UTF-8 bytes are the 16, 24 or 32 byte key,
// `iv` text whose UTF-8 bytes are the 16 byte initialisation vector. The values are build settings,
// never part of the code.
struct AESKey {
  static constexpr std::string_view DEFAULT_NAME = "AESKey";

  std::string key;
  std::string iv;
};

}  // namespace PelPlugin::Security
