#include "client/native/FreedesktopNotifier.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "engine/core/Log.h"

namespace PelPlugin {

namespace {

void LogOnce(const std::string& line) {
  static bool logged = false;
  if (logged) return;
  logged = true;
  engine::Log::Error("[Notification] ", line);
}

}  // namespace

bool FreedesktopNotifier::Notify(const std::string& summary, const std::string& body) {
  // A connection of its own each time: notifications are rare, and a connection kept open would
  // outlive a session bus that went away.
  sd_bus* bus = nullptr;
  const int opened = sd_bus_open_user(&bus);
  if (opened < 0) {
    LogOnce(std::string("no session bus for desktop notifications: ") + std::strerror(-opened));
    return false;
  }
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int called = sd_bus_call_method(
      bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
      "Notify", &error, &reply, "susssasa{sv}i", APP_NAME, 0u, "", summary.c_str(), body.c_str(), 0, 0, -1);
  if (called < 0) {
    LogOnce(std::string("the desktop's notification service did not take the notification: ") +
            (error.message ? error.message : std::strerror(-called)));
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  return called >= 0;
}

}  // namespace PelPlugin
