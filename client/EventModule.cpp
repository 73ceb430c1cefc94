/*
 * Keeps a list of listeners per event id and calls them in the order of registration. Handles with
 * the same id share one list.
 */
#include "client/EventModule.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace PelPlugin {

void EventModule::Register(const ClientEvent& evt, EventListener listener) {
  evtMap_[evt.ID()].push_back(std::move(listener));
}

void EventModule::Remove(const ClientEvent& evt, const EventListener& listener) {
  auto it = evtMap_.find(evt.ID());
  if (it == evtMap_.end()) return;
  auto& list = it->second;
  auto found = std::find(list.rbegin(), list.rend(), listener);
  // A reverse iterator's base is one place past its element, so stepping on first makes the base
  // point at the match itself.
  if (found != list.rend()) list.erase(std::next(found).base());
}

void EventModule::RemoveAll(const ClientEvent& evt) {
  evtMap_.erase(evt.ID());
}

void EventModule::RemoveAll() {
  evtMap_.clear();
}

void EventModule::Trigger(const ClientEvent& evt, const EventArgs& args) {
  auto it = evtMap_.find(evt.ID());
  if (it == evtMap_.end()) return;
  // With the copy, a listener removed during this call still runs, and one added waits for the
  // next Trigger.
  const std::vector<EventListener> listeners = it->second;  // listeners may register or remove
  for (const EventListener& listener : listeners) {
    try {
      if (listener && *listener) (*listener)(evt, args);
    } catch (const std::exception& error) {
      engine::Log::Error("[EventModule] listener of event ", evt.ID(), " failed: ", error.what());
      // The first failure ends the delivery: listeners further down the list do not get this
      // event.
      return;
    } catch (...) {
      engine::Log::Error("[EventModule] listener of event ", evt.ID(), " failed with an unknown exception");
      return;
    }
  }
}

}  // namespace PelPlugin
