#include "engine/automation/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    if (word.front() == '"') {  // a quoted text runs to the closing quote
      std::string rest;
      std::getline(in, rest);
      word += rest;
      const size_t close = word.find('"', 1);
      words.push_back(close == std::string::npos ? word : word.substr(0, close + 1));
      break;
    }
    words.push_back(word);
  }
  return words;
}

// A finite number (the text form also reads "nan" and "inf", which no step can use).
bool Number(const std::string& word, float& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Bounds of the arguments: far beyond any window and any sensible script, near enough that every
// step ends and every sum stays exact enough.
constexpr float kMaxCoordinate = 100000;  // pixels from the top-left corner, either way
constexpr float kMaxSeconds = 3600;
constexpr float kMaxWheelSteps = 1000;

std::optional<Key> KeyNamed(const std::string& name) {
  if (name == "escape") return Key::Escape;
  if (name == "back") return Key::Back;
  if (name == "home") return Key::Home;
  if (name == "return") return Key::Return;
  if (name == "backspace") return Key::Backspace;
  if (name == "delete") return Key::Delete;
  if (name == "left") return Key::Left;
  if (name == "right") return Key::Right;
  if (name == "tab") return Key::Tab;
  return std::nullopt;
}

struct Grammar {
  const char* name;
  ScriptStep::Kind kind;
  int numbers;          // required numeric arguments
  bool optionalFinger;  // may end with a finger number
  const char* usage;
};

constexpr Grammar kGrammar[] = {
    {"tap", ScriptStep::Kind::Tap, 2, true, "tap X Y [FINGER]"},
    {"press", ScriptStep::Kind::Press, 2, true, "press X Y [FINGER]"},
    {"move", ScriptStep::Kind::Move, 2, true, "move X Y [FINGER]"},
    {"release", ScriptStep::Kind::Release, 0, true, "release [FINGER]"},
    {"drag", ScriptStep::Kind::Drag, 5, true, "drag X1 Y1 X2 Y2 SECONDS [FINGER]"},
    {"pinch", ScriptStep::Kind::Pinch, 5, false, "pinch X Y FROM TO SECONDS"},
    {"wheel", ScriptStep::Kind::Wheel, 3, false, "wheel X Y STEPS"},
    {"wait", ScriptStep::Kind::Wait, 1, false, "wait SECONDS"},
};

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos && line.find('"') > hash)
      line.resize(hash);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    ScriptStep step;
    step.line = number;
    const std::string& verb = words[0];
    if (verb == "key") {
      if (words.size() != 2) return fail("usage: key NAME");
      auto key = KeyNamed(words[1]);
      if (!key) return fail("unknown key \"" + words[1] + "\"");
      step.kind = ScriptStep::Kind::Key;
      step.key = *key;
    } else if (verb == "text") {
      if (words.size() != 2 || words[1].size() < 2 || words[1].back() != '"')
        return fail("usage: text \"WORDS\"");
      step.kind = ScriptStep::Kind::Text;
      step.text = words[1].substr(1, words[1].size() - 2);
    } else if (verb == "screenshot") {
      if (words.size() != 2) return fail("usage: screenshot FILE");
      step.kind = ScriptStep::Kind::Screenshot;
      step.text = words[1];
    } else {
      const Grammar* grammar = nullptr;
      for (const Grammar& g : kGrammar) {
        if (verb == g.name) grammar = &g;
      }
      if (grammar == nullptr) return fail("unknown command \"" + verb + "\"");
      const size_t given = words.size() - 1;
      const size_t allowed = static_cast<size_t>(grammar->numbers) + (grammar->optionalFinger ? 1 : 0);
      if (given < static_cast<size_t>(grammar->numbers) || given > allowed) {
        return fail(std::string("usage: ") + grammar->usage);
      }
      float n[6] = {};
      for (size_t i = 0; i < given; ++i) {
        if (!Number(words[i + 1], n[i])) return fail("\"" + words[i + 1] + "\" is not a number");
      }
      step.kind = grammar->kind;
      if (grammar->optionalFinger && given == allowed) {
        if (n[given - 1] < 0 || n[given - 1] > 9 || n[given - 1] != static_cast<int>(n[given - 1])) {
          return fail("a finger is a whole number 0 to 9");
        }
        step.finger = static_cast<int>(n[given - 1]);
      }
      switch (step.kind) {
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::Press:
        case ScriptStep::Kind::Move:
          step.from = {n[0], n[1]};
          break;
        case ScriptStep::Kind::Drag:
          step.from = {n[0], n[1]};
          step.to = {n[2], n[3]};
          step.seconds = n[4];
          break;
        case ScriptStep::Kind::Pinch:
          step.from = {n[0], n[1]};
          step.to = {n[2], n[3]};  // distances: from n[2] to n[3]
          step.seconds = n[4];
          break;
        case ScriptStep::Kind::Wheel:
          step.from = {n[0], n[1]};
          step.wheel = n[2];
          break;
        case ScriptStep::Kind::Wait:
          step.seconds = n[0];
          break;
        default:
          break;
      }
      if (step.seconds < 0) return fail("a duration cannot be negative");
      if (step.seconds > kMaxSeconds) return fail("a duration is at most 3600 seconds");
      for (const float v : {step.from.x, step.from.y, step.to.x, step.to.y}) {
        if (std::fabs(v) > kMaxCoordinate) return fail("a position or distance is at most 100000 pixels");
      }
      if (step.kind == ScriptStep::Kind::Pinch && (step.to.x < 0 || step.to.y < 0))
        return fail("a distance cannot be negative");
      if (std::fabs(step.wheel) > kMaxWheelSteps) return fail("a wheel turn is at most 1000 steps");
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

std::optional<Script> Script::Load(const std::string& file, std::string& error) {
  std::error_code unknown;  // a file that cannot even be looked at is reported as unreadable below
  if (const auto type = std::filesystem::status(file, unknown).type();
      !unknown && type != std::filesystem::file_type::regular) {
    error = file + " is not a regular file";  // a directory, a device, a pipe
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file;
    return std::nullopt;
  }
  // Read one byte past the limit to tell a script of exactly the limit from a longer one.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    error = "cannot read " + file;
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    error = file + " is larger than a script may be (" + std::to_string(kMaxScriptBytes) + " bytes)";
    return std::nullopt;
  }
  auto script = Parse(text, error);
  if (!script) error = file + ": " + error;
  return script;
}

}  // namespace engine
