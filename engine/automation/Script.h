#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

// One step of an automation script. Positions are window pixels with the origin at the top-left,
// as in a screenshot of the window, so coordinates can be read off a picture of the game.
struct ScriptStep {
  enum class Kind { Tap, Press, Move, Release, Drag, Pinch, Wheel, Key, Text, Wait, Screenshot };
  Kind kind = Kind::Wait;
  int line = 0;  // in the script file, for messages
  int finger = 0;
  Vector2 from, to;   // Drag: from → to; Pinch: centre in `from`, distances from.y → to.y (x unused)
  float seconds = 0;  // Wait, Drag, Pinch, and the hold of a Press-Release pair
  float wheel = 0;
  Key key = Key::Unknown;
  std::string text;  // Text; Screenshot: the file
};

// A parsed script: one step per line, '#' starts a comment. The format is documented in README.md.
struct Script {
  std::vector<ScriptStep> steps;

  static constexpr size_t kMaxScriptBytes = 1 << 20;

  // Parses `text`; on a bad line returns nothing and sets `error` to "line N: what is wrong".
  // Numbers must be finite and within bounds (positions and distances 100000 pixels, durations
  // 3600 seconds, wheel turns 1000 steps).
  static std::optional<Script> Parse(std::string_view text, std::string& error);
  // Reads and parses a script file: a regular file (or a link to one) of at most kMaxScriptBytes.
  static std::optional<Script> Load(const std::string& file, std::string& error);
};

}  // namespace engine
