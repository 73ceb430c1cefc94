#include "client/analytics/AnalytcsModule.h"

#include "client/native/NativeModule.h"

namespace PelPlugin {

void AnalytcsModule::Init(std::function<void()> cb) {
  // The account of the analytics session is the device id; asking for it fixes it on this device.
  NativeModule::GetDeviceID();
  cb();
}

}  // namespace PelPlugin
