#include "client/notification/NotificationModule.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"

namespace PelPlugin {

namespace {
NativeModule* CurrentNative() {
  return Client::Ins ? Client::Ins->Native.get() : nullptr;
}
}  // namespace

void NotificationModule::Init(std::function<void()> cb) {
  Clean();
  cb();
}

void NotificationModule::Register() {
  NativeModule* native = CurrentNative();
  if (native == nullptr) return;
  for (const Notification& n : repeating_)
    native->LocalNotification(n.title, n.message, n.timeUnixMillis, true);
}

void NotificationModule::Clean() {
  if (NativeModule* native = CurrentNative()) native->CleanNotification();
}

}  // namespace PelPlugin
