#pragma once

#include <string>

namespace PelPlugin {

// Shows a notification through the desktop's notification service: the freedesktop
// "org.freedesktop.Notifications" interface on the session bus, over sd-bus. Main thread only.
class FreedesktopNotifier {
 public:
  static constexpr const char* APP_NAME = "BombClear";

  // Sends Notify(APP_NAME, 0, "", summary, body, [], {}, -1); false when there is no session bus
  // or no notification service on it (logged once per run).
  static bool Notify(const std::string& summary, const std::string& body);
};

}  // namespace PelPlugin
