/*
 * Keeps one fault behind a mutex: Set replaces it, and Take hands it to matching requests while
 * counting it down. Sleep and Wake share that mutex and a flag that goes back to false nowhere, so
 * once woken, waits end at once.
 */
#include "tools/service-double/Faults.h"

namespace servicedouble {

std::optional<Faults::Mode> Faults::ModeNamed(std::string_view name) {
  if (name == "none") return Mode::None;
  if (name == "error") return Mode::Error;
  if (name == "stall") return Mode::Stall;
  if (name == "cut") return Mode::Cut;
  if (name == "reject") return Mode::Reject;
  return std::nullopt;
}

std::string_view Faults::NameOf(Mode mode) {
  switch (mode) {
    case Mode::Error:
      return "error";
    case Mode::Stall:
      return "stall";
    case Mode::Cut:
      return "cut";
    case Mode::Reject:
      return "reject";
    case Mode::None:
      break;
  }
  return "none";
}

void Faults::Set(Mode mode, int count, std::chrono::milliseconds stall, std::string action) {
  std::lock_guard lock(mutex_);
  // A count of 0 switches the fault off, while a negative count is kept and never counted down.
  mode_ = count == 0 ? Mode::None : mode;
  remaining_ = count;
  stall_ = stall;
  action_ = std::move(action);
}

Faults::Mode Faults::Take(std::string_view action) {
  std::lock_guard lock(mutex_);
  if (!action_.empty() && action != action_) return Mode::None;
  const Mode mode = mode_;
  // With a count of 2, the second matching call reaches 0 and clears mode_, yet still returns the
  // copy taken above.
  if (mode != Mode::None && remaining_ > 0 && --remaining_ == 0) mode_ = Mode::None;
  return mode;
}

std::chrono::milliseconds Faults::stall() const {
  std::lock_guard lock(mutex_);
  return stall_;
}

bool Faults::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  return !woken_.wait_for(lock, duration, [this] { return awake_; });
}

void Faults::Wake() {
  {
    std::lock_guard lock(mutex_);
    awake_ = true;
  }
  woken_.notify_all();
}

}  // namespace servicedouble
