#include "client/native/NativePluginFactory.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client/native/DesktopPlugin.h"
#include "client/native/JavaPlugin.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin {
namespace {

// The setting's class path: entries separated by ':', each a jar or a class folder; a relative
// entry is read from the content directory, where the build settings live.
std::vector<std::filesystem::path> ClassPathEntries(const std::string& classPath) {
  std::vector<std::filesystem::path> entries;
  std::istringstream in(classPath);
  for (std::string entry; std::getline(in, entry, ':');) {
    if (entry.empty()) continue;
    std::filesystem::path path(entry);
    entries.push_back(path.is_absolute() ? path : engine::Resources::ContentDirectory() / path);
  }
  return entries;
}

}  // namespace

std::unique_ptr<NativePlugin> CreateNativePlugin() {
  const std::string classPath = BuildSettings::Get("JavaPlugin")["ClassPath"]->OptString("");
  std::unique_ptr<NativePlugin> plugin;
  // Only a configured Java plug-in starts the JVM: a plain start loads no Java runtime at all.
  if (!classPath.empty()) {
    std::string error;
    plugin = JavaPlugin::Start(ClassPathEntries(classPath), &error);
    if (plugin == nullptr) {
      engine::Log::Error("[NativeModule] the Java plug-in on \"", classPath, "\" cannot start: ", error,
                         "; the desktop plug-in answers instead");
    }
  }
  if (plugin == nullptr) plugin = std::make_unique<DesktopPlugin>();
  engine::Log::Info("[NativeModule] native plug-in: ", plugin->BackendName());
  return plugin;
}

}  // namespace PelPlugin
