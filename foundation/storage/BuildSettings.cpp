#include "foundation/storage/BuildSettings.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "foundation/json/JNone.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JsonException.h"

#ifndef BOMBCLEAR_BUILD_SETTINGS
#define BOMBCLEAR_BUILD_SETTINGS "default"
#endif

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::JTokenRef;

namespace {

struct State {
  std::filesystem::path chosenFile;  // empty: the build's own file
  std::filesystem::path loadedFile;  // the file `settings` was read from
  bool loaded = false;
  JObjectRef settings;  // empty when the file could not be used
};

State& TheState() {
  static State state;
  return state;
}

JObjectRef Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Error("[BuildSettings] cannot read ", file.string());
    return {};
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  try {
    return JObject::Parse(text);
  } catch (const std::exception& error) {
    engine::Log::Error("[BuildSettings] ", file.string(), " is not a JSON object: ", error.what());
    return {};
  }
}

// The settings of the file in use, read on the first lookup after the file was chosen.
const JObjectRef& Loaded() {
  State& state = TheState();
  const std::filesystem::path file = BuildSettings::File();
  if (!state.loaded || state.loadedFile != file) {
    state.settings = Read(file);
    state.loadedFile = file;
    state.loaded = true;
  }
  return state.settings;
}

}  // namespace

std::string_view BuildSettings::BuildName() {
  return BOMBCLEAR_BUILD_SETTINGS;
}

std::filesystem::path BuildSettings::File() {
  const State& state = TheState();
  if (!state.chosenFile.empty()) return state.chosenFile;
  return engine::Resources::ContentDirectory() / "Settings" / (std::string(BuildName()) + ".json");
}

void BuildSettings::UseFile(const std::filesystem::path& file) {
  State& state = TheState();
  state.chosenFile = file;
  state.loaded = false;  // read again, even the same file: its content may have changed
}

bool BuildSettings::IsUsable() {
  return Loaded() != nullptr;
}

JTokenRef BuildSettings::Get(std::string_view name) {
  const JObjectRef& settings = Loaded();
  if (!settings) return Data::Json::Make<Data::Json::JNone>(std::string(name));
  return (*settings)[name];
}

}  // namespace PelPlugin
