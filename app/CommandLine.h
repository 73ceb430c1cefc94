#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bombclear::app {

// bombclear [--data-dir DIR] [--seed N] [--headless] [--frames N] [--script FILE]
//           [--record FILE] [--screenshot PNG] [--window WxH] [--buy PRODUCT]
//           [--login] [--settings FILE] [--real-time]
struct CommandLine {
  std::optional<std::filesystem::path> dataDir;
  std::optional<uint64_t> seed;
  bool headless = false;
  // Headless frames take at least their game time in real time (a headless run is otherwise as
  // fast as it can be), so that timeouts counted in game time hold against a real service.
  bool realTime = false;
  std::optional<int> frames;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> screenshot;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowGiven = false;    // --window was on the command line
  std::optional<int32_t> buy;  // a product to buy once the client is ready
  bool login = false;          // open the login once the client is ready
  // Build settings read from this file instead of the build's own (another service address).
  std::optional<std::filesystem::path> settings;
  bool help = false;

  // Parses argv; on a bad argument returns nothing and sets `error` to a one-line message.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace bombclear::app
