#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

// One step of an automation script. Positions are window pixels with the origin at the top-left,
// as in a screenshot of the window, so coordinates can be read off a picture of the game.
struct ScriptStep {
  enum class Kind {
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Pinch,
    Wheel,
    Key,
    Text,
    Wait,
    Screenshot,
    Click,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    KeyRepeat,
    Resize
  };
  Kind kind = Kind::Wait;
  int line = 0;  // in the script file, for messages
  // Written after the step before it on the same line ("a ; b"): it runs in the frame that step
  // ended in instead of the next one.
  bool sameFrame = false;
  int finger = 0;
  MouseButton button = MouseButton::Left;  // Click, ButtonDown, ButtonUp
  // Resize: the window size (screen coordinates) in `from`.
  Vector2 from, to;   // Drag: from → to; Pinch: centre in `from`, distances from.y → to.y (x unused)
  float seconds = 0;  // Wait, Drag, Pinch, and the hold of a Press-Release pair
  float wheel = 0;
  Key key = Key::Unknown;
  std::string text;  // Text; Screenshot: the file
};

// A parsed script: one step per line, '#' starts a comment. The format is documented in README.md.
struct Script {
  std::vector<ScriptStep> steps;
  // From the comment lines before the first step: "# seed N" and "# window WxH", which a
  // recording writes so that its replay starts the game as it was.
  std::optional<uint64_t> seed;
  std::optional<std::pair<int, int>> window;

  static constexpr size_t kMaxScriptBytes = 16 << 20;  // hours of recorded play

  // Parses `text`; on a bad line returns nothing and sets `error` to "line N: what is wrong".
  // Numbers must be finite and within bounds (positions and distances 100000 pixels, durations
  // 3600 seconds, wheel turns 1000 steps).
  static std::optional<Script> Parse(std::string_view text, std::string& error);
  // Reads and parses a script file: a regular file (or a link to one) of at most kMaxScriptBytes.
  static std::optional<Script> Load(const std::string& file, std::string& error);

  // The names `key`, `keydown` and `keyup` take; KeyName gives "" for a key without one.
  static std::optional<Key> KeyNamed(std::string_view name);
  static const char* KeyName(Key key);
  static const char* ButtonName(MouseButton button);
};

}  // namespace engine
