#pragma once

namespace engine {

// The device's default vibration. A desktop has no vibrator: the request is counted and logged,
// so the game's behaviour stays observable.
class Vibration {
 public:
  static void Vibrate();
  static int requestCount();
  static void ResetCount();
};

}  // namespace engine
