#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace PelPlugin {

// The desktop plug-in's local notifications: scheduled with a time, shown through the desktop's
// notification service when their time comes while the game is in the background. A daily one
// then moves to the same time the next day; its first time, when it has already passed at
// scheduling, is the next day's (so a notification for this evening scheduled at night waits for
// tomorrow evening). One that comes due while the game is in the foreground is not shown (the
// player is playing): a daily one moves on a day, a single one is dropped. Main thread only.
class DesktopNotifications {
 public:
  static constexpr int64_t DAY_MILLIS = 24LL * 60 * 60 * 1000;

  struct Scheduled {
    std::string title;
    std::string message;
    int64_t dueMillis;
    bool repeatDaily;
  };
  // Shows one notification; false when it could not.
  using Sender = std::function<bool(const std::string& title, const std::string& message)>;

  static DesktopNotifications& Ins();

  void Schedule(const std::string& title, const std::string& message, int64_t timeUnixMillis,
                bool repeatDaily);
  void CancelAll();
  // Shows what has come due; every frame calls it.
  void Poll();

  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

  // The wall clock in Unix milliseconds, and the sender (FreedesktopNotifier by default); tests
  // replace them.
  std::function<int64_t()> NowMillis;
  Sender Send;

 private:
  DesktopNotifications();
  void EnsureFrameHook();

  std::vector<Scheduled> scheduled_;
};

}  // namespace PelPlugin
