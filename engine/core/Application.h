#pragma once

#include <functional>

namespace engine {

// The running application as the game sees it: the game asks to quit (the player pressed back
// twice), and the main loop ends after the frame in which it was asked; the operating system sends
// it to the background and brings it back (a phone's app switch, a desktop window minimised and
// restored), which the window reports here and the game hears through pause listeners.
class Application {
 public:
  static void Quit();
  static bool quitRequested() { return quit_; }

  // Listeners hear every change between paused (in the background) and resumed, in the order they
  // were added, on the main thread. A listener may add or remove listeners; a listener removed
  // meanwhile is not called, one added meanwhile waits for the next change.
  using PauseListener = std::function<void(bool paused)>;
  using ListenerId = int;
  static ListenerId AddPauseListener(PauseListener listener);
  static void RemovePauseListener(ListenerId id);
  // Reports the application's state; repeating the current state notifies no one.
  static void SetPaused(bool paused);
  static bool isPaused() { return paused_; }

  // Back to running in the foreground (tests start each case afresh); listeners stay with their
  // owners.
  static void Reset() {
    quit_ = false;
    paused_ = false;
  }

 private:
  static inline bool quit_ = false;
  static inline bool paused_ = false;
};

}  // namespace engine
