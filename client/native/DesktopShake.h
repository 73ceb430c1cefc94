#pragma once

namespace PelPlugin {

// The desktop's vibration: the whole picture shakes for a moment. Every screen-wide canvas's
// children are offset back and forth, fading out, and put back exactly where they were. Runs on
// unscaled time, so a frozen game (an advertisement playing) still shakes.
class DesktopShake {
 public:
  // `seconds` of shaking; `strength` 1..255 (a vibrator's amplitude) sets how far it moves.
  static void Start(float seconds, float strength);
};

}  // namespace PelPlugin
