#pragma once

#include <functional>
#include <string>

#include "engine/automation/Script.h"
#include "engine/input/InputEvent.h"

namespace engine {

// Plays a script into the game through the same path a player's input takes: each step becomes
// the raw input events the window would produce. The app calls Advance once per frame, before the
// frame runs. Input steps take a frame each (a tap is a press in one frame and a release in the
// next); waits, drags and pinches last their game time; a screenshot is taken of the last frame
// drawn, at once.
class ScriptPlayer {
 public:
  using Feed = std::function<void(const InputEvent&)>;
  using Screenshot = std::function<bool(const std::string& file)>;
  using WindowHeight = std::function<float()>;

  ScriptPlayer(Script script, WindowHeight windowHeight, Feed feed, Screenshot screenshot);
  // What a `resize` step calls with the window's new size; without it the step does nothing.
  void SetResize(std::function<void(int width, int height)> resize) { resize_ = std::move(resize); }

  // `seconds` is the game time the coming frame will last.
  void Advance(float seconds);
  bool finished() const { return next_ >= script_.steps.size() && phase_ == Phase::Idle; }
  // The first failure (a screenshot that could not be written), empty while all went well.
  const std::string& error() const { return error_; }

 private:
  enum class Phase { Idle, Running };

  // Starts the step at next_; returns true when the step is already complete.
  bool Begin(const ScriptStep& step);
  // Continues the running step by `seconds`; returns true when it is complete.
  bool Continue(const ScriptStep& step, float seconds);
  void Pointer(InputEvent::Type type, int finger, Vector2 windowPoint,
               MouseButton button = MouseButton::Left);
  Vector2 ToScreen(Vector2 windowPoint) const;

  Script script_;
  WindowHeight windowHeight_;
  Feed feed_;
  Screenshot screenshot_;
  std::function<void(int, int)> resize_;
  size_t next_ = 0;
  Phase phase_ = Phase::Idle;
  float elapsed_ = 0;
  int stage_ = 0;  // frames spent in a multi-frame input step
  Vector2 lastPosition_[10];
  std::string error_;
};

}  // namespace engine
