#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/WebRequests.h"

namespace support {

// Drives the web request pump the way the frame loop does until `condition` holds; false when
// `deadline` passes first.
inline bool PollUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    engine::WebRequests::Poll();
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace support
