#pragma once

namespace engine {

// The running application as the game sees it: the game asks to quit (the player pressed back
// twice), and the main loop ends after the frame in which it was asked.
class Application {
 public:
  static void Quit();
  static bool quitRequested() { return quit_; }
  // Back to running (tests start each case afresh).
  static void Reset() { quit_ = false; }

 private:
  static inline bool quit_ = false;
};

}  // namespace engine
