// bench_frame: what a frame of the largest board costs with SDL's software renderer under the
// offscreen video driver, against the frame budget: unchanged (nothing recorded, nothing drawn),
// recorded and drawn in full, panned by moving the content, dragged by a finger on the board, and
// the play clock's tick in a round left alone; each split into the engine's frame, recording and
// drawing. Also the start-up in this process:
// process start to the first frame presented, and the resident memory then.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "board/BoardComponents.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Window.h"
#include "screens/DifficultyBoard.h"

namespace {

constexpr double kBudgetMs = 4.0;

double MonotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// When this process started, on the monotonic clock (the kernel's boot-time clock, which /proc
// counts in clock ticks).
double ProcessStartSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: starttime
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  const double startSinceBoot = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return MonotonicSeconds() - (sinceBoot - startSinceBoot);
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// One frame's wall time in its three steps: the engine's frame (input, updates, tweens), recording
// the canvases, and drawing with presenting (when the frame changed).
struct FrameTimes {
  double tick, record, draw;
  double total() const { return tick + record + draw; }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Print(const char* name, const std::vector<FrameTimes>& frames, double cpuSeconds) {
  std::vector<double> total, tick, record, draw;
  for (const FrameTimes& f : frames) {
    total.push_back(f.total());
    tick.push_back(f.tick);
    record.push_back(f.record);
    draw.push_back(f.draw);
  }
  std::vector<double> sorted = total;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "%-30s median %6.3f ms  p95 %6.3f ms  cpu %6.3f ms  (frame %5.3f, record %5.3f, draw %5.3f)  "
      "budget %.1f ms\n",
      name, Median(total) * 1e3, sorted[sorted.size() * 95 / 100] * 1e3, cpuSeconds / frames.size() * 1e3,
      Median(tick) * 1e3, Median(record) * 1e3, Median(draw) * 1e3, kBudgetMs);
}

}  // namespace

int main(int argc, char** argv) {
  const double processStart = ProcessStartSeconds();
  int frames = 600;
  if (argc > 1) frames = std::max(10, std::atoi(argv[1]));

  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the taps' sounds need no sound card
  engine::Window::Options options;
  options.headless = true;
  auto window = engine::Window::Open(options);
  if (!window) {
    std::fprintf(stderr, "bench_frame: no offscreen window\n");
    return 1;
  }
  const auto dataDir = std::filesystem::temp_directory_path() / ("bench_frame_" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir);
  engine::Log::SetQuiet(true);
  engine::PlayerPrefs::OpenInDirectory(dataDir);
  bombclear::Defines::SetFirstGame(false);  // past the guide, every level open
  bombclear::Defines::SetCompleteDiff(4);
  bombclear::Defines::SetCurDifficulty(4);
  engine::PlayerPrefs::Close();

  engine::Time::UseVirtualClock(true);
  bombclear::app::Game game({.dataDir = dataDir, .seed = 1});
  // The expert entry of the difficulty list (26 × 35), as a tap on it chooses it.
  if (!bombclear::DifficultyBoard::Ins || bombclear::DifficultyBoard::Ins->difficultyItems.size() < 4) {
    std::fprintf(stderr, "bench_frame: no difficulty list\n");
    return 1;
  }
  bombclear::DifficultyBoard::Ins->difficultyItems[3]->OnClick();
  bombclear::BombClearManager* board = game.board();
  if (board == nullptr) {
    std::fprintf(stderr, "bench_frame: no board\n");
    return 1;
  }
  engine::Frame::Tick(1.0f / 60);
  engine::Renderer& renderer = window->renderer();
  renderer.RecordCanvases();
  renderer.Submit();
  renderer.Present();
  const double firstFrame = MonotonicSeconds();
  const long rssFirst = ResidentKiB();

  std::printf("bench_frame: board %d x %d, %dx%d pixels, renderer %s, %d frames per case\n",
              board->elementsArray.columns(), board->elementsArray.rows(), renderer.width(),
              renderer.height(), renderer.name().c_str(), frames);
  std::printf("%-34s %.1f ms (offscreen; the window under Xvfb: bench/frame/startup.sh)\n",
              "process start -> first frame", (firstFrame - processStart) * 1e3);
  std::printf("%-34s %.1f MiB\n", "resident memory at first frame", static_cast<double>(rssFirst) / 1024);

  engine::Transform& content = *board->contentTransform;
  // Runs `frames` frames, calling `change` with the frame's number before each.
  // With `changedOnly`, only the frames whose picture changed count: a tenth as many (the wait for
  // each is a second of frames), at most a minute of them.
  const auto run = [&](const char* name, const std::function<void(int)>& change, bool changedOnly = false) {
    std::vector<FrameTimes> times;
    double cpu = 0;
    const int wanted = changedOnly ? std::max(10, frames / 10) : frames;
    for (int i = 0; static_cast<int>(times.size()) < wanted && i < 3600 + frames; ++i) {
      const double cpu0 = CpuSeconds();
      const double t0 = MonotonicSeconds();
      change(i);
      engine::Frame::Tick(1.0f / 60);
      const double t1 = MonotonicSeconds();
      const bool changed = renderer.RecordCanvases();
      const double t2 = MonotonicSeconds();
      if (changed) {
        renderer.Submit();
        renderer.Present();
      }
      if (changedOnly && !changed) continue;
      times.push_back({t1 - t0, t2 - t1, MonotonicSeconds() - t2});
      cpu += CpuSeconds() - cpu0;
    }
    if (times.empty()) {
      std::printf("%-30s no frame changed\n", name);
      return;
    }
    Print(name, times, cpu);
  };
  run("unchanged frame", [](int) {});
  run("drawn frame (all recorded)", [&](int) { renderer.Invalidate(); });
  run("panning frame (content moved)", [&](int i) {
    content.SetAnchoredPosition({120 * std::sin(i * 0.05f), 80 * std::cos(i * 0.07f)});
  });
  // Zoomed in twice over, as a player zooms to pan: the board reaches under the header and the
  // tools, so most of the screen is drawn again.
  board->ResetContentSize(2);
  run("panning frame, board zoomed x2", [&](int i) {
    content.SetAnchoredPosition({120 * std::sin(i * 0.05f), 80 * std::cos(i * 0.07f)});
  });
  board->ResetContentSize(1);
  content.SetAnchoredPosition({0, 0});
  // A finger on the board moving to and fro, as a player pans: the hit tests of every move, the
  // cell passing the drag to the scroll view, the view moving its content.
  const engine::Vector2 centre{renderer.width() / 2.0f, renderer.height() / 2.0f};
  const auto finger = [](engine::InputEvent::Type type, engine::Vector2 at) {
    engine::InputEvent event;
    event.type = type;
    event.position = at;
    engine::Input::Feed(event);
  };
  // A round in play with nothing touched: the play clock's second changes once a second, and
  // only the frames that show it count. The round starts with a tap on a cell (a few cells are
  // tried: the board may take the first tap after it opened as the end of a drag).
  for (int tap = 0; tap < 3 && board->curRunState != bombclear::GameRunState::Runing; ++tap) {
    const engine::Vector2 at = centre + engine::Vector2{-40.0f * tap, 30.0f * tap};
    finger(engine::InputEvent::Type::PointerDown, at);
    engine::Frame::Tick(1.0f / 60);
    finger(engine::InputEvent::Type::PointerUp, at);
    for (int i = 0; i < 60; ++i) engine::Frame::Tick(1.0f / 60);  // the opening and its tweens
  }
  if (board->curRunState != bombclear::GameRunState::Runing) {
    std::printf("%-30s the round did not start\n", "clock tick frame");
  } else {
    run(
        "clock tick frame (one second)", [](int) {}, true);
  }

  run("dragging frame (finger on board)", [&](int i) {
    // Past the hundred pixels a cell waits for before it lets the board pan.
    const engine::Vector2 at = centre + engine::Vector2{150 * std::sin(i * 0.05f), 120 * std::sin(i * 0.07f)};
    finger(i == 0 ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerMove, at);
  });
  finger(engine::InputEvent::Type::PointerUp, centre);
  engine::Frame::Tick(1.0f / 60);

  engine::SceneManager::Reset();
  bombclear::BoardServices::Set(nullptr);
  engine::PlayerPrefs::Close();
  std::filesystem::remove_all(dataDir);
  return 0;
}
