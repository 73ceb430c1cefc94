#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PelPlugin::Security {

// The DES key asset of a product: `key` and `iv` are 8 ASCII characters each, whose bytes are the
// DES key and the initialisation vector. The values are build settings (the asset of that name in
// the build's settings file, see BuildSettings), never part of the code. The asset is looked up on
// every use of a default key; a missing asset makes every default-key operation fail.
struct DESKey {
  static constexpr std::string_view DEFAULT_NAME = "DESKey";

  std::string key;
  std::string iv;

  // The asset of that name; nullopt (error logged) when it is missing or malformed.
  static std::optional<DESKey> Load(std::string_view name);
  static std::optional<std::string> Key(std::string_view name);
  static std::optional<std::string> IV(std::string_view name);
  // The same for the asset named DEFAULT_NAME.
  static std::optional<DESKey> LoadDefault() { return Load(DEFAULT_NAME); }
  static std::optional<std::string> DefaultKey() { return Key(DEFAULT_NAME); }
  static std::optional<std::string> DefaultIV() { return IV(DEFAULT_NAME); }
};

}  // namespace PelPlugin::Security
