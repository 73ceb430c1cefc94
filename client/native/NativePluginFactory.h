#pragma once

#include <memory>

#include "client/native/NativePlugin.h"

namespace PelPlugin {

// The plug-in back end of this run, chosen from the build settings: the Java plug-in when the
// setting "JavaPlugin" names a class path, the desktop plug-in otherwise. The choice is logged.
std::unique_ptr<NativePlugin> CreateNativePlugin();

}  // namespace PelPlugin
