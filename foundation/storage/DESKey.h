#pragma once

#include <string>
#include <string_view>

namespace PelPlugin::Security {

// The DES key asset of a product: `key` and `iv` are 8 ASCII characters each, whose bytes are the
// DES key and the initialisation vector. The values are build settings, never part of the code.
struct DESKey {
  static constexpr std::string_view DEFAULT_NAME = "DESKey";

  std::string key;
  std::string iv;
};

}  // namespace PelPlugin::Security
