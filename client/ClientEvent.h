#pragma once

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace PelPlugin {

class ClientEvent;

// What a client event carries: a list of values of any type.
using EventArgs = std::vector<std::any>;
// A listener of client events. It is registered and removed by this handle: registering the same
// handle twice makes two registrations, and removing it takes away the most recent one.
using EventListener = std::shared_ptr<const std::function<void(const ClientEvent&, const EventArgs&)>>;

// A client event. Each handle takes the next id of a counter shared by the whole process, so the
// first handle made has id 1 and ids follow the order of construction. The operations go to the
// event module of the current client, with this handle as the event; without a client they do
// nothing.
class ClientEvent {
 public:
  ClientEvent();

  int ID() const { return id_; }

  void Register(EventListener listener) const;
  void Remove(const EventListener& listener) const;
  void RemoveAll() const;
  void Trigger(const EventArgs& args) const;

  // The counter: the last id handed out.
  static int EvtID();

 private:
  int id_;
};

}  // namespace PelPlugin
