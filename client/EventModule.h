#pragma once

#include <map>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"

namespace PelPlugin {

// The client's events: listeners by event id, called in registration order when the event is
// triggered. Module 2 of the client; its Init completes at once.
class EventModule final : public BaseModule {
 public:
  void Init(std::function<void()> cb) override { cb(); }
  void Ready() override {}
  void Destroy() override {}

  void Register(const ClientEvent& evt, EventListener listener);
  // Takes away the most recent registration of `listener`; the event id stays known (possibly with
  // no listener left).
  void Remove(const ClientEvent& evt, const EventListener& listener);
  void RemoveAll(const ClientEvent& evt);
  void RemoveAll();
  // Calls the listeners registered when it starts. A listener that throws is logged, and the
  // listeners after it are not called for this trigger.
  void Trigger(const ClientEvent& evt, const EventArgs& args);

  const std::map<int, std::vector<EventListener>>& evtMap() const { return evtMap_; }

 private:
  std::map<int, std::vector<EventListener>> evtMap_;
};

}  // namespace PelPlugin
