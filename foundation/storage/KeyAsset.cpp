/*
 * Looks up one named object in the build settings and copies out its two text fields, so a caller
 * gets both strings or nothing.
 */
#include "foundation/storage/KeyAsset.h"

#include "engine/core/Log.h"
#include "foundation/json/JToken.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin::Security {

std::optional<KeyAssetFields> LoadKeyAsset(std::string_view name) {
  const Data::Json::JTokenRef asset = BuildSettings::Get(name);
  // The object test comes first, so fields are looked up only on an object.
  if (!asset->IsObject() || !(*asset)["key"]->IsString() || !(*asset)["iv"]->IsString()) {
    engine::Log::Error("[KeyAsset] no key asset \"", name, "\" with text fields key and iv in ",
                       BuildSettings::File().string());
    return std::nullopt;
  }
  return KeyAssetFields{(*asset)["key"]->AsString(), (*asset)["iv"]->AsString()};
}

}  // namespace PelPlugin::Security
