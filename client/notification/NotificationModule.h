#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/BaseModule.h"

namespace PelPlugin {

// Local notifications (module 7): a list of notifications that repeat daily, handed to the plug-in
// whenever the application goes to the background (Register) and cancelled when it comes back
// (Clean), so that they only reach a player who is not playing. Init cancels whatever an earlier
// run left scheduled; the game's daily notification is added at Ready by the notification
// service.
class NotificationModule final : public BaseModule {
 public:
  struct Notification {
    std::string title;
    std::string message;
    int64_t timeUnixMillis = 0;
  };

  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  void Add(Notification notification) { repeating_.push_back(std::move(notification)); }
  const std::vector<Notification>& repeating() const { return repeating_; }

  // Schedules every repeating notification with the plug-in.
  void Register();
  // Cancels every scheduled notification.
  void Clean();

 private:
  std::vector<Notification> repeating_;
};

}  // namespace PelPlugin
