/*
 * Reads the placeholder address from the build settings; any value that is not a JSON string, even
 * a number, counts as missing, and callers then prefix their paths with nothing.
 */
#include "foundation/update/PlaceholderHost.h"

#include "engine/core/Log.h"
#include "foundation/json/JToken.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin::Update {

std::string PlaceholderHost() {
  const auto host = BuildSettings::Get("Services")["UpdatePlaceholderHost"];
  if (!host->IsString()) {
    engine::Log::Error("[UpdateManager] the build settings have no Services.UpdatePlaceholderHost");
    return {};
  }
  return host->OptString();
}

}  // namespace PelPlugin::Update
