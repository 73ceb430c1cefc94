// bombclear: the game. Until its screens exist it opens the main scene on the board of the stored
// difficulty, in its scroll view, played with the mouse, touches and the wheel.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "engine/automation/ScriptPlayer.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/MainLoop.h"
#include "engine/render/Window.h"

namespace {

int Run(const bombclear::app::CommandLine& line) {
  // A headless run has no one to listen: don't probe the sound card.
  if (line.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The window first: it is what the player waits for.
  engine::Window::Options options;
  options.width = line.windowWidth;
  options.height = line.windowHeight;
  options.headless = line.headless;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(options, &error);
  if (window == nullptr) {
    std::fprintf(stderr, "bombclear: cannot open the window: %s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<engine::ScriptPlayer> player;
  if (line.script) {
    auto script = engine::Script::Load(line.script->string(), error);
    if (!script) {
      std::fprintf(stderr, "bombclear: %s: %s\n", line.script->c_str(), error.c_str());
      return 2;
    }
    player = std::make_unique<engine::ScriptPlayer>(
        std::move(*script), [] { return static_cast<float>(engine::Screen::height()); }, engine::Input::Feed,
        [&window](const std::string& file) { return window->renderer().SaveScreenshot(file); });
  }

  bombclear::app::Game game({.dataDir = line.dataDir, .seed = line.seed});

  engine::MainLoop::Options loop;
  loop.frames = line.frames;
  if (line.headless && !line.frames && !player) loop.frames = 1;
  if (player) {
    loop.beforeFrame = [&player](float seconds) { player->Advance(seconds); };
    loop.done = [&player] { return player->finished(); };
  }
  engine::MainLoop::Run(*window, loop);

  int status = 0;
  if (player && !player->error().empty()) {
    std::fprintf(stderr, "bombclear: script: %s\n", player->error().c_str());
    status = 1;
  }
  if (line.screenshot && !window->renderer().SaveScreenshot(*line.screenshot, &error)) {
    std::fprintf(stderr, "bombclear: screenshot: %s\n", error.c_str());
    status = 1;
  }

  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto line =
      bombclear::app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "bombclear: %s\n%s", error.c_str(), bombclear::app::CommandLine::Usage());
    return 2;
  }
  if (line->help) {
    std::fputs(bombclear::app::CommandLine::Usage(), stdout);
    return 0;
  }
  try {
    return Run(*line);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bombclear: %s\n", e.what());
    return 1;
  }
}
