#pragma once

#include <functional>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Window;

// Runs the game's frames in a window: events → Frame::Tick → record the canvases → draw and present
// when the picture changed. Frames are capped at the display's refresh rate. When nothing changes on
// screen and no pointer is down, the loop sleeps in the event queue (waking at least every
// kIdleWakeMs so that timers and the clock go on), so an idle game leaves the processor alone.
//
// Headless windows run on the virtual clock in fixed 1/60 s steps as fast as they can, drawing only
// when asked for a picture.
class MainLoop {
 public:
  static constexpr int kIdleWakeMs = 50;

  struct Options {
    std::optional<int> frames;  // stop after this many frames
    // Called before each frame with the frame's duration (the automation script feeds input here).
    std::function<void(float seconds)> beforeFrame;
    // Stops the loop when it returns true (checked after each frame).
    std::function<bool()> done;
    Color clear{0, 0, 0, 1};
  };

  struct Stats {
    int frames = 0;     // frames run
    int presented = 0;  // frames drawn and shown
    int idleWaits = 0;  // times it slept waiting for events
  };

  static Stats Run(Window& window, const Options& options);
};

}  // namespace engine
