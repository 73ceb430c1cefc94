#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/BaseModule.h"

namespace PelPlugin {

// When a local notification is due: a time of day today (fields left at -1 take the current
// hour, minute 0, second 0), or, when AddSecond is non-zero, that many seconds from now.
struct NotificationTime {
  int Hour = -1;
  int Minute = -1;
  int Second = -1;
  int AddSecond = 0;

  // Local time. Fills in the fields left at -1 (they keep those values). Today's time even when it
  // has passed: daily repetition is the plug-in's.
  std::chrono::system_clock::time_point ToDateTime();
  // The same, as Unix milliseconds.
  int64_t ToTimeMillis();
};

struct NotificationInfo {
  std::string Title;
  std::string Message;
  NotificationTime Time;
};

// Local notifications (module 7): a list of notifications that repeat daily, handed to the plug-in
// whenever the application goes to the background (Register) and cancelled when it comes back
// (Clean), so that only a player who is not playing is invited back. The game's one notification
// is the daily challenge at 19:00 with a made-up challenger, built at Ready.
class NotificationModule final : public BaseModule {
 public:
  // The challengers' names, a content file: a JSON array of 24 names.
  static constexpr const char* PUSH_NAMES_FILE = "Notification/PushNames.json";

  // Cancels whatever an earlier run left scheduled, then completes.
  void Init(std::function<void()> cb) override;
  // Builds and adds the daily challenge notification.
  void Ready() override;
  void Destroy() override {}

  // Adds `info` unless that same record is in the list already.
  void AddRepeat(std::shared_ptr<NotificationInfo> info);
  // Schedules every listed record with daily repetition.
  void Register();
  // Schedules `info` once.
  void Send(const std::shared_ptr<NotificationInfo>& info);
  // Cancels every scheduled notification of the application.
  void Clean();
  void Schedule(const std::string& title, const std::string& message, NotificationTime& time,
                bool isRepeatDay);

  std::vector<std::shared_ptr<NotificationInfo>> RepeatDayMessage;
  // Read from PUSH_NAMES_FILE when the module is made; empty when the file is missing or wrong.
  std::vector<std::string> pushNames;

  NotificationModule();
};

}  // namespace PelPlugin
