/*
 * Keeps the quit and pause flags and tells registered listeners about each pause change; listeners
 * live in one function-local list, keyed by ids that count up from 1 and are not reused after
 * removal.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Listener {
  Application::ListenerId id;
  Application::PauseListener run;
};

std::vector<Listener>& Listeners() {
  static std::vector<Listener> listeners;
  return listeners;
}

}  // namespace

void Application::Quit() {
  if (!quit_) Log::Info("Application: quit requested");
  quit_ = true;
}

Application::ListenerId Application::AddPauseListener(PauseListener listener) {
  static ListenerId lastId = 0;
  Listeners().push_back({++lastId, std::move(listener)});
  return lastId;
}

void Application::RemovePauseListener(ListenerId id) {
  std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void Application::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // A copy: a listener may remove itself or others (their owners may go away meanwhile).
  const std::vector<Listener> listeners = Listeners();
  // The copy keeps the running function alive if it removes itself, and the live list is checked
  // before each call: when A removes B, B is still in the copy but is skipped.
  for (const Listener& listener : listeners) {
    const auto& now = Listeners();
    if (std::none_of(now.begin(), now.end(), [&](const Listener& l) { return l.id == listener.id; })) continue;
    listener.run(paused);
  }
}

}  // namespace engine
