#pragma once

#include <cstdint>

namespace engine {

// Frame time, as the game reads it. Scaled time follows timeScale (0 freezes the game while an
// advertisement plays); unscaled time does not. The frame loop advances it once per frame. Under
// the virtual clock (tests, scripted runs) the real time since start-up is the sum of the frames'
// unscaled durations, so nothing depends on the wall clock.
class Time {
 public:
  static float deltaTime() { return deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float time() { return static_cast<float>(time_); }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale >= 0 ? scale : 0; }  // NaN too
  static float realtimeSinceStartup();
  static int64_t frameCount() { return frameCount_; }

  // Starts a frame of `unscaledSeconds`.
  static void Advance(float unscaledSeconds);
  static void UseVirtualClock(bool useVirtual);
  // Back to the state of a fresh start (time 0, scale 1); tests call it between cases.
  static void Reset();

 private:
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline float timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
};

}  // namespace engine
