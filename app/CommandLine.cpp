/*
 * Turns the argument list into a CommandLine in one pass from left to right. A flag sets a bool,
 * an option takes the argument after it as its value, and the first argument that does not fit
 * ends the pass with a message in `error` and no result. Only the form of a value is judged here:
 * whether a file exists or a product is sold shows later, when the value is used. An option given
 * twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace bombclear::app {
namespace {

// Succeeds only when the whole text is one decimal number that T can hold. from_chars stops at the
// first character it can't use, so the test on ptr refuses "12x", while "", " 12" and "+12" fail
// at once and a number too large for T comes back as an error code. T also settles the sign: "-1"
// is refused for a uint64_t and read for an int.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: bombclear [--data-dir DIR] [--seed N] [--headless] [--frames N] [--script FILE]\n"
         "                 [--record FILE] [--screenshot PNG] [--window WxH] [--buy PRODUCT]\n"
         "                 [--login] [--settings FILE] [--real-time]\n"
         "  --buy PRODUCT  once the client is ready, buy the game centre's product of that id through\n"
         "                 the plug-in's store (a developer's test purchase; the outcome is logged)\n"
         "  --login        once the client is ready, open the login (the account dialog with the\n"
         "                 publisher's accounts), then the account's user centre (a developer's test)\n"
         "  --settings FILE  read the build settings (service addresses, app ids, keys) from FILE\n"
         "                 instead of the build's own, for example to play against a local service\n"
         "  --real-time    with --headless, no frame runs ahead of the clock (else headless game time\n"
         "                 runs as fast as it can), for scripts that wait on a real service\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after `arg` and moves i onto it, so the loop's own ++i then steps past
    // the value. With "--seed" as the last argument there is nothing to take, and `error` becomes
    // "--seed needs a number". The value is taken as it stands, even when it begins with dashes.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    // The pass goes on after --help, so a bad argument further along still ends in an error
    // instead of the help text.
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--data-dir") {
      const std::string* v = value("a directory");
      if (v == nullptr) return std::nullopt;
      line.dataDir = *v;
    } else if (arg == "--seed") {
      const std::string* v = value("a number");
      uint64_t seed = 0;
      if (v == nullptr) return std::nullopt;
      if (!ParseNumber(*v, seed)) {
        error = "--seed needs a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.seed = seed;
    } else if (arg == "--frames") {
      const std::string* v = value("a number");
      int frames = 0;
      if (v == nullptr) return std::nullopt;
      // An int also parses "-5", hence the separate test for the sign. 0 is accepted and differs
      // from leaving the option out, which keeps `frames` empty.
      if (!ParseNumber(*v, frames) || frames < 0) {
        error = "--frames needs a number of frames, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.frames = frames;
    } else if (arg == "--script") {
      const std::string* v = value("a file");
      if (v == nullptr) return std::nullopt;
      line.script = *v;
    } else if (arg == "--record") {
      const std::string* v = value("a file");
      if (v == nullptr) return std::nullopt;
      line.record = *v;
    } else if (arg == "--screenshot") {
      const std::string* v = value("a PNG file");
      if (v == nullptr) return std::nullopt;
      line.screenshot = *v;
    } else if (arg == "--window") {
      const std::string* v = value("a size WxH");
      if (v == nullptr) return std::nullopt;
      const size_t x = v->find('x');
      int w = 0, h = 0;
      // "540x960" splits at index 3 into "540" and "960". A second x stays in the height, so
      // "540x960x2" fails on "960x2", and "x960" fails on its empty width. The npos test must come
      // first, because the substr calls rely on a found x.
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) ||
          w <= 0 || h <= 0) {
        error = "--window needs a size like 540x960, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.windowWidth = w;
      line.windowHeight = h;
      // The size alone can't tell a given 540x960 from the default one, and a script's recorded
      // window may replace only the default.
      line.windowGiven = true;
    } else if (arg == "--buy") {
      const std::string* v = value("a product id");
      if (v == nullptr) return std::nullopt;
      int32_t id = 0;
      if (!ParseNumber(*v, id)) {
        error = "--buy needs a product id, a whole number, not \"" + *v + "\"";
        return std::nullopt;
      }
      line.buy = id;
    } else if (arg == "--real-time") {
      line.realTime = true;
    } else if (arg == "--login") {
      line.login = true;
    } else if (arg == "--settings") {
      const std::string* v = value("a file");
      if (v == nullptr) return std::nullopt;
      line.settings = *v;
    } else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  return line;
}

}  // namespace bombclear::app
