#pragma once

#include <filesystem>
#include <string_view>

#include "foundation/json/JToken.h"

namespace PelPlugin {

// The settings of one build of the product: the key assets, service addresses, app ids. They live
// in one JSON file per build, <content>/Settings/<build>.json, where <build> is the name the build
// was configured with (CMake cache variable BOMBCLEAR_BUILD_SETTINGS, "default" unless set). Each
// top-level member is one named setting ("AESKey", "DESKey", ...); content/Settings/README.md lists
// them. The file is read once and kept, like the engine keeps loaded assets.
class BuildSettings {
 public:
  // The build's name, as configured.
  static std::string_view BuildName();
  // The file in use: the one chosen by UseFile, else <content>/Settings/<build>.json.
  static std::filesystem::path File();
  // Reads settings from another file from now on (the maker's tool with another build's keys,
  // tests with their own keys); an empty path goes back to the build's own file. The file is read
  // again on the next lookup.
  static void UseFile(const std::filesystem::path& file);
  // Whether the file in use reads as a JSON object (it is read now, unless it was already).
  static bool IsUsable();

  // The setting of that name; a JNone placeholder (with an error logged once per file) when the
  // file is missing or is not a JSON object, and a JNone when it has no such member.
  static Data::Json::JTokenRef Get(std::string_view name);
};

}  // namespace PelPlugin
