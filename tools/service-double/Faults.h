#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace servicedouble {

// How the double misbehaves, switched on by a test and consumed one service request at a time:
//   error  answer HTTP 500 before doing anything with the request;
//   stall  handle the request (store what it carried), then wait `stall` before answering, so
//          that a client with a shorter time-out gives up on an answer the service has acted on;
//   cut    handle the request, then announce the whole answer and close the connection halfway;
//   reject answer the envelope's service error {"E": "service double: fault \"reject\""} without
//          handling the request.
// A fault with a count applies to that many requests, then the double comes back by itself. A
// fault for one action (the "A" of a game-centre request, "Client.Report") leaves every other
// request alone and counts only that action's.
class Faults {
 public:
  enum class Mode { None, Error, Stall, Cut, Reject };

  static std::optional<Mode> ModeNamed(std::string_view name);
  static std::string_view NameOf(Mode mode);

  // `count` < 0: until changed. `action` empty: every request.
  void Set(Mode mode, int count = -1, std::chrono::milliseconds stall = std::chrono::milliseconds(5000),
           std::string action = {});
  // The fault for the next request, of `action` ("" for a request that names none): None once a
  // counted fault is used up, or when the fault is for another action.
  Mode Take(std::string_view action = {});
  std::chrono::milliseconds stall() const;

  // Waits `duration`, cut short by Wake(); false when cut short.
  bool Sleep(std::chrono::milliseconds duration);
  // Ends every Sleep at once and makes later ones return at once (the server is stopping).
  void Wake();

 private:
  mutable std::mutex mutex_;
  std::condition_variable woken_;
  bool awake_ = false;
  Mode mode_ = Mode::None;
  int remaining_ = -1;
  std::chrono::milliseconds stall_{5000};
  std::string action_;
};

}  // namespace servicedouble
