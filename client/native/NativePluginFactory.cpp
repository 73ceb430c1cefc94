#include "client/native/NativePluginFactory.h"

#include <string>

#include "client/native/DesktopPlugin.h"
#include "engine/core/Log.h"
#include "foundation/storage/BuildSettings.h"

namespace PelPlugin {

std::unique_ptr<NativePlugin> CreateNativePlugin() {
  const std::string classPath = BuildSettings::Get("JavaPlugin")["ClassPath"]->OptString("");
  std::unique_ptr<NativePlugin> plugin;
  if (!classPath.empty()) {
    engine::Log::Error("[NativeModule] this build has no Java bridge; the class path \"", classPath,
                       "\" is ignored");
  }
  plugin = std::make_unique<DesktopPlugin>();
  engine::Log::Info("[NativeModule] native plug-in: ", plugin->BackendName());
  return plugin;
}

}  // namespace PelPlugin
