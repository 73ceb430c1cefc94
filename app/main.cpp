// bombclear: the game. Until its screens exist it opens the main scene on the board of the stored
// difficulty, in its scroll view, played with the mouse, touches and the wheel.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LoginOnStart.h"
#include "app/PurchaseOnStart.h"
#include "engine/assets/AtlasLoader.h"
#include "engine/automation/ScriptPlayer.h"
#include "engine/automation/ScriptRecorder.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/MainLoop.h"
#include "engine/render/Window.h"
#include "foundation/storage/BuildSettings.h"

namespace {

float WindowHeight() {
  return static_cast<float>(engine::Screen::height());
}

int Run(bombclear::app::CommandLine line) {
  std::string error;
  // Before anything reads a setting: the key assets, the service addresses and the plug-in's
  // answers all come from this file.
  if (line.settings) {
    PelPlugin::BuildSettings::UseFile(*line.settings);
    if (!PelPlugin::BuildSettings::IsUsable()) {
      std::fprintf(stderr, "bombclear: --settings %s: not a readable JSON object\n", line.settings->c_str());
      return 2;
    }
  }
  // A script first: a recorded one names the seed and the window it was made with, which the
  // command line may still override.
  std::optional<engine::Script> script;
  if (line.script) {
    script = engine::Script::Load(line.script->string(), error);
    if (!script) {
      std::fprintf(stderr, "bombclear: %s: %s\n", line.script->c_str(), error.c_str());
      return 2;
    }
    if (!line.seed) line.seed = script->seed;
    if (!line.windowGiven && script->window) std::tie(line.windowWidth, line.windowHeight) = *script->window;
  }
  // A recording needs the seed its replay will take.
  if (line.record && !line.seed)
    line.seed = (uint64_t{std::random_device{}()} << 32) | std::random_device{}();

  // A headless run has no one to listen: don't probe the sound card.
  if (line.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The atlas's picture is decoded and the font opened on threads of their own while the window
  // opens and the game is built: they are the longest steps before the first picture.
  engine::AtlasLoader::Load("UI");
  engine::Font::Prepare();
  // The window first: it is what the player waits for.
  engine::Window::Options options;
  options.width = line.windowWidth;
  options.height = line.windowHeight;
  options.headless = line.headless;
  std::unique_ptr<engine::Window> window = engine::Window::Open(options, &error);
  if (window == nullptr) {
    std::fprintf(stderr, "bombclear: cannot open the window: %s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<engine::ScriptPlayer> player;
  if (script) {
    player = std::make_unique<engine::ScriptPlayer>(
        std::move(*script), WindowHeight, engine::Input::Feed,
        [&window](const std::string& file) { return window->renderer().SaveScreenshot(file); });
    player->SetResize([&window](int width, int height) { window->Resize(width, height); });
  }
  std::unique_ptr<engine::ScriptRecorder> recorder;
  if (line.record) {
    // The size the window has: a window manager may have given another than the one asked for.
    const auto [width, height] = window->size();
    recorder = engine::ScriptRecorder::Create(*line.record, *line.seed, width, height, WindowHeight, error);
    if (!recorder) {
      std::fprintf(stderr, "bombclear: --record: %s\n", error.c_str());
      return 1;
    }
    recorder->WatchWindowSize([&window] { return window->size(); });
    engine::Input::SetFeedListener([&recorder](const engine::InputEvent& e) { recorder->Take(e); });
  }

  bombclear::app::Game game({.dataDir = line.dataDir, .seed = line.seed});
  if (line.buy) bombclear::app::PurchaseOnStart::Start(*line.buy);
  if (line.login) bombclear::app::LoginOnStart::Start();

  engine::MainLoop::Options loop;
  loop.frames = line.frames;
  if (line.headless && !line.frames && !player) loop.frames = 1;
  // --real-time: the game time run so far is not ahead of the clock since the first frame.
  const auto firstFrame = std::chrono::steady_clock::now();
  double gameSeconds = 0;
  loop.beforeFrame = [&player, &recorder, &line, &firstFrame, &gameSeconds](float seconds) {
    if (line.realTime) std::this_thread::sleep_until(firstFrame + std::chrono::duration<double>(gameSeconds));
    gameSeconds += seconds;
    if (player) player->Advance(seconds);
    if (recorder) recorder->EndFrame(seconds);
  };
  if (player) loop.done = [&player] { return player->finished(); };
  engine::MainLoop::Run(*window, loop);

  int status = 0;
  if (recorder) {
    engine::Input::SetFeedListener({});
    if (!recorder->Finish(error)) {
      std::fprintf(stderr, "bombclear: --record: %s\n", error.c_str());
      status = 1;
    }
  }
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
