#pragma once

#include <cstdint>
#include <string>

#include "foundation/json/JObject.h"

namespace PelPlugin::Update {

// A new main package offered by the update server.
class MainPakIndex {
 public:
  // The placeholder offer: version 10000 at <placeholder host>MainDownload/110.apk.
  MainPakIndex();
  // From a check answer: "Version" (default `versionCode`), "Info", "URL".
  MainPakIndex(std::int32_t versionCode, const Data::Json::JObject& object);

  std::int32_t Version;
  std::string URL;   // where the package is
  std::string Info;  // notice for the player
};

}  // namespace PelPlugin::Update
