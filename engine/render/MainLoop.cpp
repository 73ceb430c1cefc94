#include "engine/render/MainLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

constexpr float kHeadlessStep = 1.0f / 60;
// A frame after a long stall (a debugger, a suspended laptop) counts as this long at most, so that
// game timers do not leap.
constexpr float kLongestFrame = 1.0f / 3;
// Unchanged frames in a row before the loop starts sleeping.
constexpr int kUnchangedBeforeIdle = 3;

double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool Finished(const MainLoop::Options& options, const MainLoop::Stats& stats) {
  if (options.frames && stats.frames >= *options.frames) return true;
  return options.done && options.done();
}

MainLoop::Stats RunHeadless(Window& window, const MainLoop::Options& options) {
  MainLoop::Stats stats;
  Time::UseVirtualClock(true);
  while (!window.quitRequested()) {
    window.PumpEvents();
    if (options.beforeFrame) options.beforeFrame(kHeadlessStep);
    Frame::Tick(kHeadlessStep);
    window.renderer().RecordCanvases(options.clear);
    ++stats.frames;
    if (Finished(options, stats)) break;
  }
  return stats;
}

}  // namespace

MainLoop::Stats MainLoop::Run(Window& window, const Options& options) {
  if (window.headless()) return RunHeadless(window, options);

  Stats stats;
  const double interval = 1.0 / std::max(window.refreshRate(), 1);
  int unchanged = 0;
  double last = Now();
  while (!window.quitRequested()) {
    const bool idle = unchanged >= kUnchangedBeforeIdle && Input::touchCountPastHold() == 0;
    if (idle) ++stats.idleWaits;
    window.PumpEvents(idle ? kIdleWakeMs : 0);
    if (window.quitRequested()) break;

    const double start = Now();
    const float seconds = std::min(static_cast<float>(start - last), kLongestFrame);
    last = start;
    if (options.beforeFrame) options.beforeFrame(seconds);
    Frame::Tick(seconds);
    Renderer& renderer = window.renderer();
    if (renderer.RecordCanvases(options.clear)) {
      renderer.Submit();
      renderer.Present();
      ++stats.presented;
      unchanged = 0;
    } else {
      ++unchanged;
    }
    ++stats.frames;
    if (Finished(options, stats)) break;

    // The cap: no more frames than the display shows.
    const double left = interval - (Now() - start);
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  return stats;
}

}  // namespace engine
