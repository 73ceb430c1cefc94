#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Frame.h"

namespace support {

// Runs whole engine frames of `frameSeconds` (virtual time) until `condition` holds; false when
// `realDeadline` of wall-clock time passes first. A short real pause between frames lets the local
// server's threads answer.
inline bool TickFramesUntil(const std::function<bool()>& condition, float frameSeconds = 0,
                            std::chrono::milliseconds realDeadline = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + realDeadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Frame::Tick(frameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace support
