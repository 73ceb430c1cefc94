#pragma once

#include <functional>

namespace engine {

// Work handed to the engine's main thread from other threads (a Java plug-in answering from a
// thread of its own). Post may be called from any thread; the frame drains the queue once, on the
// main thread, right after the input events, so posted work runs where the rest of the game runs
// and never touches game state concurrently. Work runs in the order it was posted; work posted
// while the queue drains waits for the next frame.
class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted so far. Main thread only.
  static void Drain();
  // Drops what is pending (a test's fresh start).
  static void Clear();
};

}  // namespace engine
