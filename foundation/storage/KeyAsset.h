#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PelPlugin::Security {

// The two text fields of a key asset named `name` in the build settings: {"key": ..., "iv": ...}.
// nullopt, with an error logged, when the asset is missing or a field is not a string.
struct KeyAssetFields {
  std::string key;
  std::string iv;
};
std::optional<KeyAssetFields> LoadKeyAsset(std::string_view name);

}  // namespace PelPlugin::Security
