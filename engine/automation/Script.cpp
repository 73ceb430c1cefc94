/*
 * Turns script text into the list of steps that a player runs. Load checks and reads a file and
 * hands its text to Parse, which goes line by line: header comments first, then Pieces cuts the
 * line into steps, Words cuts a step into words, and ParseStep fills one ScriptStep from them. The
 * first bad step ends the parse with its line number, and no partial script is returned. The key
 * and button names serve both directions, from text to value and back, so what is written with
 * them can be parsed again.
 */
#include "engine/automation/Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The steps of one line: the text before a '#' that starts a comment, cut at each ';', both
// outside quotes. Inside quotes \" stands for a quote, \\ for a backslash, and \n, \r and \t for a
// line break, a carriage return and a tab; the pieces keep their quotes and escapes.
std::vector<std::string> Pieces(const std::string& line) {
  // Begins with one empty piece, so even a blank line gives a piece; Parse skips those without
  // words.
  std::vector<std::string> pieces(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The pair is copied whole, so an escaped quote does not end the quoted text and a ; or #
    // after it stays part of the text: "a\";b" is one piece. Words does the unescaping later.
    if (quoted && c == '\\' && i + 1 < line.size()) {
      pieces.back() += c;
      pieces.back() += line[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '#') break;
    if (!quoted && c == ';') {
      pieces.emplace_back();
      continue;
    }
    pieces.back() += c;
  }
  return pieces;
}

// The words of one step. A quoted text is one word, from its opening quote to its closing one,
// unescaped, quotes kept; without a closing quote it runs to the end and has none.
std::vector<std::string> Words(const std::string& piece) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < piece.size()) {
    // The cast matters for bytes above 127, as in UTF-8 text: isspace is undefined for negative
    // values.
    if (std::isspace(static_cast<unsigned char>(piece[i]))) {
      ++i;
      continue;
    }
    std::string word;
    if (piece[i] == '"') {
      // The quote stays in the word so that ParseStep can tell text "hi" from text hi.
      word = '"';
      for (++i; i < piece.size() && piece[i] != '"'; ++i) {
        if (piece[i] == '\\' && i + 1 < piece.size()) {
          // A line break or tab typed in a field stands as \n, \r or \t: the step stays one line.
          const char next = piece[i + 1];
          const char control = next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\0';
          // Steps over the backslash only for a known escape. For \" the quote is then added
          // below; for \q the backslash itself is added and q follows in the next round, so both
          // characters stay.
          if (control != '\0' || next == '"' || next == '\\') ++i;
          if (control != '\0') {
            word += control;
            continue;
          }
        }
        word += piece[i];
      }
      if (i < piece.size()) {
        word += '"';
        ++i;
      }
    } else {
      while (i < piece.size() && !std::isspace(static_cast<unsigned char>(piece[i]))) word += piece[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// A finite number (the text form also reads "nan" and "inf", which no step can use).
bool Number(const std::string& word, float& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  // The whole word has to be used up: "12px" stops at the p and is refused, as is an empty word.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Bounds of the arguments: far beyond any window and any sensible script, near enough that every
// step ends and every sum stays exact enough.
constexpr float kMaxCoordinate = 100000;  // pixels from the top-left corner, either way
// ScriptRecorder splits idle time into waits of at most 3600 seconds; a lower limit here would
// refuse its longest waits.
constexpr float kMaxSeconds = 3600;
constexpr float kMaxWheelSteps = 1000;

struct NamedKey {
  const char* name;
  Key key;
};
// Searched by name in KeyNamed and by key in KeyName, which returns the first match, so of two
// names for one key the upper one would be written. Letters and digits are not listed because both
// methods compute them.
constexpr NamedKey kKeyNames[] = {
    {"escape", Key::Escape}, {"back", Key::Back},           {"home", Key::Home},
    {"return", Key::Return}, {"backspace", Key::Backspace}, {"delete", Key::Delete},
    {"left", Key::Left},     {"right", Key::Right},         {"tab", Key::Tab},
    {"up", Key::Up},         {"down", Key::Down},           {"space", Key::Space},
    {"plus", Key::Plus},     {"minus", Key::Minus},         {"ctrl", Key::Control},
    {"shift", Key::Shift},
};

// Compares with the names ButtonName gives, so the spelling is kept in one place. `out` is left
// alone when nothing matches.
bool ButtonNamed(const std::string& name, MouseButton& out) {
  for (const MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    if (name == Script::ButtonName(b)) {
      out = b;
      return true;
    }
  }
  return false;
}

// One row for each command whose arguments are all numbers. ParseStep reads them into an array of
// six, enough for the widest row (drag, five and a finger); a longer row needs a larger array
// there.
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

// Commands that take X, Y and a button name; the name is why they cannot go through the numeric
// table above.
struct ButtonGrammar {
  const char* name;
  ScriptStep::Kind kind;
};
constexpr ButtonGrammar kButtonSteps[] = {
    {"click", ScriptStep::Kind::Click},
    {"buttondown", ScriptStep::Kind::ButtonDown},
    {"buttonup", ScriptStep::Kind::ButtonUp},
};

// "# seed N" and "# window WxH" before the first step.
void ReadHeader(const std::string& line, Script& script) {
  // The # has to stand alone, so "#seed 5" is an ordinary comment. A value that does not parse
  // leaves its field unset and is not an error, since any comment may look like this; of two good
  // ones the later wins.
  std::istringstream in(line);
  std::string hash, name, value;
  if (!(in >> hash >> name >> value) || hash != "#") return;
  if (name == "seed") {
    uint64_t seed = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (ec == std::errc() && ptr == value.data() + value.size()) script.seed = seed;
  } else if (name == "window") {
    int w = 0, h = 0;
    char x = 0, more = 0;
    std::istringstream size(value);
    // The last read must fail, which proves that nothing follows the height: 1280x720 is taken,
    // 1280x720p is not.
    if (size >> w >> x >> h && x == 'x' && !(size >> more) && w > 0 && h > 0 && w <= 16384 && h <= 16384)
      script.window = std::pair{w, h};
  }
}

// Returns an empty string on success, otherwise what is wrong, without the line number, which
// Parse adds. `words` must not be empty. On failure `step` may be half filled. Commands with their
// own argument forms are handled first, and the rest go through the numeric table.
std::string ParseStep(const std::vector<std::string>& words, ScriptStep& step) {
  const std::string& verb = words[0];
  if (verb == "key" || verb == "keydown" || verb == "keyup" || verb == "keyrepeat") {
    if (words.size() != 2) return "usage: " + verb + " NAME";
    auto key = Script::KeyNamed(words[1]);
    if (!key) return "unknown key \"" + words[1] + "\"";
    step.kind = verb == "key"       ? ScriptStep::Kind::Key
                : verb == "keydown" ? ScriptStep::Kind::KeyDown
                : verb == "keyup"   ? ScriptStep::Kind::KeyUp
                                    : ScriptStep::Kind::KeyRepeat;
    step.key = *key;
    return {};
  }
  if (verb == "text") {
    // The length test comes before the quotes are cut off: a word that is a lone quote both begins
    // and ends with one, and its length minus 2 would wrap around.
    if (words.size() != 2 || words[1].size() < 2 || words[1].front() != '"' || words[1].back() != '"')
      return "usage: text \"WORDS\"";
    step.kind = ScriptStep::Kind::Text;
    step.text = words[1].substr(1, words[1].size() - 2);
    return {};
  }
  if (verb == "resize") {
    int size[2] = {};
    // With the wrong number of words the loop does not run, both sizes stay 0, and the range test
    // below reports it. A word such as 640px is set back to 0 for the same reason.
    for (int i = 0; i < 2 && words.size() == 3; ++i) {
      const std::string& word = words[static_cast<size_t>(i) + 1];
      auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), size[i]);
      if (ec != std::errc() || ptr != word.data() + word.size()) size[i] = 0;
    }
    if (size[0] <= 0 || size[1] <= 0 || size[0] > 16384 || size[1] > 16384)
      return "usage: resize WIDTH HEIGHT (whole numbers 1 to 16384)";
    step.kind = ScriptStep::Kind::Resize;
    step.from = {static_cast<float>(size[0]), static_cast<float>(size[1])};
    return {};
  }
  if (verb == "screenshot") {
    if (words.size() != 2) return "usage: screenshot FILE";
    step.kind = ScriptStep::Kind::Screenshot;
    step.text = words[1];
    return {};
  }
  for (const ButtonGrammar& g : kButtonSteps) {
    if (verb != g.name) continue;
    if (words.size() != 4 || !ButtonNamed(words[3], step.button))
      return "usage: " + verb + " X Y left|right|middle";
    for (int i = 0; i < 2; ++i) {
      float v = 0;
      if (!Number(words[static_cast<size_t>(i) + 1], v))
        return "\"" + words[static_cast<size_t>(i) + 1] + "\" is not a number";
      // Checked here because these commands return before the shared bounds checks at the end.
      if (std::fabs(v) > kMaxCoordinate) return "a position or distance is at most 100000 pixels";
      (i == 0 ? step.from.x : step.from.y) = v;
    }
    step.kind = g.kind;
    return {};
  }
  const Grammar* grammar = nullptr;
  for (const Grammar& g : kGrammar) {
    if (verb == g.name) grammar = &g;
  }
  if (grammar == nullptr) return "unknown command \"" + verb + "\"";
  const size_t given = words.size() - 1;
  // Optional arguments are at most the finger, so drag takes 5 or 6 numbers and wheel exactly 3.
  const size_t allowed = static_cast<size_t>(grammar->numbers) + (grammar->optionalFinger ? 1 : 0);
  if (given < static_cast<size_t>(grammar->numbers) || given > allowed)
    return std::string("usage: ") + grammar->usage;
  float n[6] = {};
  for (size_t i = 0; i < given; ++i) {
    if (!Number(words[i + 1], n[i])) return "\"" + words[i + 1] + "\" is not a number";
  }
  step.kind = grammar->kind;
  // The count alone tells whether a finger was given, and it is then the last number: "tap 10 20
  // 3" has 3 of 3 allowed, so n[2] is the finger. Without it the step keeps finger 0.
  if (grammar->optionalFinger && given == allowed) {
    // The range is tested first because converting a float that does not fit an int is undefined.
    // The last test refuses fractions such as 2.5. ScriptPlayer uses the finger as an index into
    // an array of 10, so the limit of 9 must hold.
    if (n[given - 1] < 0 || n[given - 1] > 9 || n[given - 1] != static_cast<int>(n[given - 1])) {
      return "a finger is a whole number 0 to 9";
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
  // These checks run for every command of the numeric table; one that has no duration or wheel
  // turn passes with the default 0.
  if (step.seconds < 0) return "a duration cannot be negative";
  if (step.seconds > kMaxSeconds) return "a duration is at most 3600 seconds";
  for (const float v : {step.from.x, step.from.y, step.to.x, step.to.y}) {
    if (std::fabs(v) > kMaxCoordinate) return "a position or distance is at most 100000 pixels";
  }
  // Only a pinch keeps distances in `to`; a drag may end at negative coordinates, outside the
  // window.
  if (step.kind == ScriptStep::Kind::Pinch && (step.to.x < 0 || step.to.y < 0))
    return "a distance cannot be negative";
  if (std::fabs(step.wheel) > kMaxWheelSteps) return "a wheel turn is at most 1000 steps";
  return {};
}

}  // namespace

// Names are matched exactly, in lower case: "a" is a key, "A" is not.
std::optional<Key> Script::KeyNamed(std::string_view name) {
  for (const NamedKey& k : kKeyNames) {
    if (name == k.name) return k.key;
  }
  // Letters and digits are named by themselves.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
  // "7" gives Digit0 + 7, which relies on the digit keys having consecutive values, as the letters
  // above do.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
  return std::nullopt;
}

// The reverse of KeyNamed. The pointers lead to constant text that lasts as long as the program,
// so callers need not copy it.
const char* Script::KeyName(Key key) {
  static const char* const kSingle[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",
                                        "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",
                                        "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (const NamedKey& k : kKeyNames) {
    if (k.key == key) return k.name;
  }
  const int index = static_cast<int>(key);
  if (index >= static_cast<int>(Key::A) && index <= static_cast<int>(Key::Z))
    return kSingle[index - static_cast<int>(Key::A)];
  // The digits follow the 26 letters in kSingle: Digit3 is at 26 + 3 = 29, which holds "3".
  if (index >= static_cast<int>(Key::Digit0) && index <= static_cast<int>(Key::Digit9))
    return kSingle[26 + index - static_cast<int>(Key::Digit0)];
  return "";
}

const char* Script::ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return "left";
    case MouseButton::Right:
      return "right";
    case MouseButton::Middle:
      return "middle";
  }
  return "left";
}

std::optional<Script> Script::Parse(std::string_view text, std::string& error) {
  Script script;
  std::istringstream in{std::string(text)};
  std::string line;
  // Blank and comment lines count too, so the number matches what an editor shows. A carriage
  // return left at the end of a line is white space to Words and does no harm outside quotes.
  for (int number = 1; std::getline(in, line); ++number) {
    // Gets the raw line, as Pieces drops comments. Once a step exists, such lines are plain
    // comments.
    if (script.steps.empty()) ReadHeader(line, script);
    bool first = true;
    for (const std::string& piece : Pieces(line)) {
      const std::vector<std::string> words = Words(piece);
      // `first` is left as it is, so in "; tap 5 5" the tap still counts as the first step of its
      // line.
      if (words.empty()) continue;
      std::string what = ParseStep(words, script.steps.emplace_back());
      ScriptStep& step = script.steps.back();
      if (!what.empty()) {
        error = "line " + std::to_string(number) + ": " + what;
        return std::nullopt;
      }
      step.line = number;
      // In "tap 5 5 ; wait 1" the tap gets false and the wait true.
      step.sameFrame = !first;
      first = false;
    }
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
  // Reaching the end of a shorter file sets only the eof and fail bits, so testing the stream
  // itself would refuse every script below the limit.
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
