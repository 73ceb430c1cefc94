#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/render/Renderer.h"

namespace engine {

// The game's window and its renderer. Opening it starts SDL's video; with `headless` it uses the
// offscreen video driver and the software renderer, so nothing appears and runs are reproducible.
// Without `headless` a window nobody would see is refused: when SDL finds no display and would
// draw into memory, opening fails with "no display (set DISPLAY, or use --headless)".
// Pumping it turns SDL's events into the engine's raw input (Input::Feed), in screen pixels with the
// origin at the bottom-left, and keeps Screen's size in step with the window.
class Window {
 public:
  struct Options {
    std::string title = "BombClear";
    int width = 540;  // window size in screen coordinates; portrait by default
    int height = 960;
    bool headless = false;
    bool software = false;  // the software renderer even with a window
  };

  static std::unique_ptr<Window> Open(const Options& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Renderer& renderer() { return *renderer_; }
  bool headless() const { return headless_; }
  // The window's size in screen coordinates, and a change of it as a player's drag of its border
  // would make (the screen's size follows at once).
  std::pair<int, int> size() const;
  void Resize(int width, int height);
  // Display refresh rate in Hz (60 when the system does not say).
  int refreshRate() const;

  // Handles every pending event; with `waitMs` > 0 first waits up to that long for one to come.
  // Returns whether any event arrived.
  bool PumpEvents(int waitMs = 0);
  // The window was closed, or the game asked to quit.
  bool quitRequested() const { return quit_ || Application::quitRequested(); }
  void RequestQuit() { quit_ = true; }

 private:
  Window() = default;
  void Handle(const void* sdlEvent);
  void UpdateScreenSize();
  int PointerFor(long long fingerId, bool down);
  void ReleaseFinger(long long fingerId);

  void* window_ = nullptr;  // SDL_Window*
  std::unique_ptr<Renderer> renderer_;
  bool headless_ = false;
  bool quit_ = false;
  float pixelsPerPoint_ = 1;
  // Pointer ids of the fingers down: slot i is pointer i while used. The first finger down takes
  // pointer 0, the mouse's, so a phone's single touch reads like a mouse.
  bool slotUsed_[10] = {};
  long long slotFinger_[10] = {};
};

}  // namespace engine
