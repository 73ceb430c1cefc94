#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// Writes what the player does as an automation script that, played with the same seed into the
// same window from the same stored state, does it all again: every raw input event (pointer,
// mouse button, wheel, key, text) becomes a step, the events of one frame share a line (joined
// with ';'), and the frames without input between become a `wait` of their game time.
//
// The first comment lines name the seed and the window size. The script grows in "<file>.part",
// flushed at the end of every frame with input, so a crash leaves what was recorded until then;
// Finish syncs it and renames it to the file.
class ScriptRecorder {
 public:
  using WindowHeight = std::function<float()>;

  // Creates "<file>.part" (replacing a leftover one); null with `error` set when it cannot, or when
  // the file is a directory.
  static std::unique_ptr<ScriptRecorder> Create(const std::filesystem::path& file, uint64_t seed, int width,
                                                int height, WindowHeight windowHeight, std::string& error);
  ~ScriptRecorder();
  ScriptRecorder(const ScriptRecorder&) = delete;
  ScriptRecorder& operator=(const ScriptRecorder&) = delete;

  // Where the recorder reads the window's size (screen coordinates) at the end of each frame: a
  // change becomes a `resize` step ahead of that frame's events. Without it sizes are not watched.
  void WatchWindowSize(std::function<std::pair<int, int>()> size);
  // An event fed to the game for the coming frame.
  void Take(const InputEvent& event);
  // The coming frame, of `seconds` game time, gets the events taken since the last call.
  void EndFrame(float seconds);
  // Writes the last wait, syncs the file and renames it into place; false with `error` set when
  // that fails (the ".part" file is then left as it is).
  bool Finish(std::string& error);

  // One event as a script step, in window pixels from the top-left of a window `height` high.
  static std::string StepOf(const InputEvent& event, float height);

 private:
  ScriptRecorder(std::filesystem::path file, std::FILE* out, WindowHeight windowHeight);
  void WriteWait();

  std::filesystem::path file_;
  std::filesystem::path part_;
  std::FILE* out_;
  WindowHeight windowHeight_;
  std::function<std::pair<int, int>()> windowSize_;
  std::pair<int, int> lastSize_;
  std::vector<InputEvent> frame_;
  float waited_ = 0;      // game time of the frames without input since the last line
  float lastWaited_ = 0;  // the same, without the last of those frames
  bool idle_ = false;     // whether there were any
  bool failed_ = false;
};

}  // namespace engine
