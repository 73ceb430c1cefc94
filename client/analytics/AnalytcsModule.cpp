#include "client/analytics/AnalytcsModule.h"

#include "client/native/NativeModule.h"
#include "engine/core/Log.h"

namespace PelPlugin {

void AnalytcsModule::Init(std::function<void()> cb) {
  // The account of the analytics session is the device id; asking for it fixes it on this device.
  engine::Log::Info("[AnalytcsModule] device ", NativeModule::GetDeviceID());
  cb();
}

}  // namespace PelPlugin
