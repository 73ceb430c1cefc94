/*
 * Advances the scaled and unscaled clocks together, frame by frame, and answers real-time queries
 * from either the steady clock or the unscaled sum.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_start = Clock::now();
bool g_virtual = false;

}  // namespace

float Time::realtimeSinceStartup() {
  if (g_virtual) return static_cast<float>(unscaledTime_);
  return std::chrono::duration<float>(Clock::now() - g_start).count();
}

void Time::Advance(float unscaledSeconds) {
  if (!(unscaledSeconds >= 0)) unscaledSeconds = 0;  // negative or NaN: a frame of no time
  unscaledDeltaTime_ = unscaledSeconds;
  // At scale 0.5, a 0.02 s frame adds 0.01 to scaled time.
  deltaTime_ = unscaledSeconds * timeScale_;
  unscaledTime_ += unscaledSeconds;
  time_ += deltaTime_;
  ++frameCount_;
}

void Time::UseVirtualClock(bool useVirtual) {
  g_virtual = useVirtual;
}

// Leaves the choice of virtual or real clock as it was.
void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  g_start = Clock::now();
}

}  // namespace engine
