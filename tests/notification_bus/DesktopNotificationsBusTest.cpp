// The desktop plug-in's notifications on a private session bus (the suite runs under
// dbus-run-session), where a small listener takes the name of the desktop's notification service
// and keeps what it was sent.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/native/DesktopNotifications.h"
#include "client/native/DesktopPlugin.h"
#include "client/native/FreedesktopNotifier.h"
#include "engine/core/Application.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using PelPlugin::DesktopNotifications;

// The Notify arguments the tests look at; the replaced id, icon, actions and hints are not kept.
struct Received {
  std::string app;
  std::string summary;
  std::string body;
  int32_t timeout;
};

// Serves org.freedesktop.Notifications.Notify on its own connection and thread.
class NotificationListener {
 public:
  // Any failure returns early with ready_ still false and no thread started, which SetUp reports.
  // The object is registered before the name is requested, so a sender that can find the name also
  // finds the method. The thread starts last, and from then until the join only it uses the
  // connection.
  NotificationListener() {
    if (sd_bus_open_user(&bus_) < 0) return;
    if (sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", kVtable, this) < 0) {
      return;
    }
    // Flags of 0 neither queue for the name nor take it over, so this fails if another connection
    // already owns it.
    if (sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0) return;
    ready_ = true;
    thread_ = std::thread([this] {
      while (!stop_) {
        // A positive result means something was handled and more may be waiting, so the loop waits
        // only on 0. The wait is capped at 50 ms so that stop_ is noticed even on a quiet bus.
        const int r = sd_bus_process(bus_, nullptr);
        if (r < 0) break;
        if (r == 0) sd_bus_wait(bus_, 50000);  // microseconds
      }
    });
  }
  // The join must come before the slot and connection are released, since the thread is still
  // using them. After a failed constructor there is no thread to join.
  ~NotificationListener() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    sd_bus_slot_unref(slot_);
    sd_bus_flush_close_unref(bus_);
  }
  bool ready() const { return ready_; }
  // Returns a copy made under the lock, so a test can go through it while the thread appends.
  std::vector<Received> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // Polls until at least count notifications have arrived, and gives up with false after 10
  // seconds. It does not show that no more will follow.
  bool WaitFor(size_t count) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received().size() < count) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  // Called from sd_bus_process on the listener's thread, with self being the pointer given at
  // registration. Arguments can only be read in the order of the signature, so the actions and
  // hints must be skipped to reach the timeout. A negative return is sent to the caller as an
  // error.
  static int OnNotify(sd_bus_message* message, void* self, sd_bus_error*) {
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    int r = sd_bus_message_read(message, "susss", &app, &replaces, &icon, &summary, &body);
    if (r < 0) return r;
    if ((r = sd_bus_message_skip(message, "asa{sv}")) < 0) return r;
    int32_t timeout = 0;
    if ((r = sd_bus_message_read(message, "i", &timeout)) < 0) return r;
    auto* listener = static_cast<NotificationListener*>(self);
    uint32_t id = 0;
    {
      std::lock_guard lock(listener->mutex_);
      // The char pointers belong to the message, so the text is copied into strings here.
      listener->received_.push_back({app, summary, body, timeout});
      // Taken after the append, so ids start at 1; the notification protocol does not allow 0.
      id = static_cast<uint32_t>(listener->received_.size());
    }
    return sd_bus_reply_method_return(message, "u", id);
  }
  static constexpr sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", OnNotify, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };

  sd_bus* bus_ = nullptr;
  sd_bus_slot* slot_ = nullptr;
  bool ready_ = false;
  // Atomic because the destructor sets it while the thread reads it.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Received> received_;
};

// The listener is a member, so it claims the service name before SetUp runs and gives it up after
// TearDown. The scheduler is a single shared instance, hence CancelAll at both ends to keep one
// test's notifications out of the next.
class DesktopNotificationsBusTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no session bus: this suite runs under dbus-run-session";
    }
    ASSERT_TRUE(listener_.ready()) << "the listener could not take org.freedesktop.Notifications";
    notifications().CancelAll();
    // Reads now_ at each call, so a test moves time on simply by adding to it.
    notifications().NowMillis = [this] { return now_; };
    notifications().Send = &PelPlugin::FreedesktopNotifier::Notify;
  }
  void TearDown() override {
    notifications().CancelAll();
    EngineFixture::TearDown();
  }
  static DesktopNotifications& notifications() { return DesktopNotifications::Ins(); }

  NotificationListener listener_;
  int64_t now_ = 1700000000000;
};

TEST_F(DesktopNotificationsBusTest, ADueNotificationIsShownOnlyWhileTheGameIsInTheBackground) {
  PelPlugin::DesktopPlugin plugin;
  plugin.localNotification("Zed99 has challenged you!", "Beat 17 seconds", now_ + 60000, true);
  plugin.localNotification("Once", "Only now", now_ + 1000, false);
  Tick(3);
  EXPECT_TRUE(listener_.received().empty());  // not yet due

  // Due while playing: the single one is dropped, the daily one waits for tomorrow.
  now_ += 2000;
  Tick();
  ASSERT_EQ(notifications().scheduled().size(), 1u);

  // In the background when the daily one comes due: it is shown, and moves on a day.
  engine::Application::SetPaused(true);
  now_ += 60000;
  Tick();
  // The call is handled on the listener's thread, so its arrival has to be awaited before the
  // contents are read.
  ASSERT_TRUE(listener_.WaitFor(1));
  const auto received = listener_.received();
  EXPECT_EQ(received[0].app, "BombClear");
  EXPECT_EQ(received[0].summary, "Zed99 has challenged you!");
  EXPECT_EQ(received[0].body, "Beat 17 seconds");
  // In the notification protocol -1 leaves the display time to the service.
  EXPECT_EQ(received[0].timeout, -1);
  ASSERT_EQ(notifications().scheduled().size(), 1u);
  // The next time is counted from the due time, not from when it was shown: the clock stands at
  // 62000 past the start, but the result is 60000 plus a day.
  EXPECT_EQ(notifications().scheduled()[0].dueMillis, 1700000000000 + 60000 + 24LL * 60 * 60 * 1000);
  Tick(10);
  EXPECT_EQ(listener_.received().size(), 1u);

  // Cancelled when the game comes back: nothing more is shown.
  plugin.cleanNotification();
  // This lands 2 seconds past the next daily time with the game still in the background, so only
  // the cancellation keeps it from being due.
  now_ += 24LL * 60 * 60 * 1000;
  Tick();
  EXPECT_TRUE(notifications().scheduled().empty());
  engine::Application::SetPaused(false);
}

TEST_F(DesktopNotificationsBusTest, ADailyTimeAlreadyPassedTodayFirstComesTomorrow) {
  // An hour ago plus a day gives a first showing 23 hours from now.
  notifications().Schedule("Evening", "Come back", now_ - 3600000, true);
  ASSERT_EQ(notifications().scheduled().size(), 1u);
  EXPECT_EQ(notifications().scheduled()[0].dueMillis, now_ - 3600000 + 24LL * 60 * 60 * 1000);
  // Pausing rules out the other reason for silence, as a due notification is dropped or put off
  // while the game is in front.
  engine::Application::SetPaused(true);
  Tick();
  EXPECT_TRUE(listener_.received().empty());
  engine::Application::SetPaused(false);
}

// A plain TEST without the fixture, so no listener claims the service name.
TEST(DesktopNotificationsWithoutServiceTest, TheSenderFailsAndSaysSoOnce) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no session bus: this suite runs under dbus-run-session";
  }
  // No one holds org.freedesktop.Notifications on this bus.
  engine::LogCapture log;
  EXPECT_FALSE(PelPlugin::FreedesktopNotifier::Notify("Nobody", "listens"));
  EXPECT_FALSE(PelPlugin::FreedesktopNotifier::Notify("Nobody", "listens"));
  // Both calls return false, but the second adds no further error.
  ASSERT_EQ(log.Errors().size(), 1u);
  // Compares only the start of the message, since the reason after the colon may vary.
  EXPECT_EQ(log.Errors()[0].rfind(
                "[Notification] the desktop's notification service did not take the notification: ", 0),
            0u)
      << log.Errors()[0];
}

}  // namespace
