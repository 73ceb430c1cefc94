/*
 * Holds the scheduled notifications in one list in memory, which a frame hook polls. Schedule adds
 * an entry and makes sure the hook exists; Poll sorts the entries by due time and passes those to
 * be shown to Send. Nothing is stored, so the schedule ends with the process.
 */
#include "client/native/DesktopNotifications.h"

#include <chrono>
#include <memory>

#include "client/native/FreedesktopNotifier.h"
#include "engine/core/Application.h"
#include "engine/core/Frame.h"

namespace PelPlugin {

DesktopNotifications& DesktopNotifications::Ins() {
  static DesktopNotifications instance;
  return instance;
}

DesktopNotifications::DesktopNotifications()
    : NowMillis([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      }),
      Send(&FreedesktopNotifier::Notify) {}

void DesktopNotifications::Schedule(const std::string& title, const std::string& message,
                                    int64_t timeUnixMillis, bool repeatDaily) {
  int64_t due = timeUnixMillis;
  // A daily time 30 hours past moves two days, to 18 hours ahead. A single past time stays and
  // comes due at the next Poll.
  if (repeatDaily) {
    const int64_t now = NowMillis();
    while (due <= now) due += DAY_MILLIS;
  }
  scheduled_.push_back({title, message, due, repeatDaily});
  EnsureFrameHook();
}

void DesktopNotifications::CancelAll() {
  scheduled_.clear();
}

void DesktopNotifications::Poll() {
  if (scheduled_.empty()) return;
  const int64_t now = NowMillis();
  const bool background = engine::Application::isPaused();
  std::vector<Scheduled> kept;
  std::vector<Scheduled> due;
  for (Scheduled& item : scheduled_) {
    if (item.dueMillis > now) {
      kept.push_back(std::move(item));
      continue;
    }
    // Copied, because the daily branch below changes and moves the item.
    if (background) due.push_back(item);
    if (item.repeatDaily) {
      while (item.dueMillis <= now) item.dueMillis += DAY_MILLIS;
      kept.push_back(std::move(item));
    }
  }
  scheduled_ = std::move(kept);
  // Sent after the list is settled: a sender may schedule or cancel.
  for (const Scheduled& item : due) {
    if (Send) Send(item.title, item.message);
  }
}

void DesktopNotifications::EnsureFrameHook() {
  // One hook for the process; Frame::ClearHooks (between test cases) drops it with its token.
  static std::weak_ptr<int> registered;
  // The hook's lambda owns the token, so it expires exactly when the hook is dropped.
  if (!registered.expired()) return;
  auto token = std::make_shared<int>(0);
  registered = token;
  engine::Frame::AddHook(engine::Frame::Phase::AfterUpdate, [token] { Ins().Poll(); });
}

}  // namespace PelPlugin
