/*
 * Gives each event handle a process-wide id and forwards its operations to the event module of the
 * current client, looked up afresh on every call, so a handle can outlive a client.
 */
#include "client/ClientEvent.h"

#include "client/Client.h"
#include "client/EventModule.h"

namespace PelPlugin {
namespace {

int g_lastId = 0;

EventModule* CurrentEvents() {
  Client* client = Client::Ins.get();
  return client != nullptr ? client->Event.get() : nullptr;
}

}  // namespace

// Only this constructor advances the counter; a copied handle keeps its id and so names the same
// event.
ClientEvent::ClientEvent() : id_(++g_lastId) {}

int ClientEvent::EvtID() {
  return g_lastId;
}

void ClientEvent::Register(EventListener listener) const {
  if (EventModule* events = CurrentEvents()) events->Register(*this, std::move(listener));
}
void ClientEvent::Remove(const EventListener& listener) const {
  if (EventModule* events = CurrentEvents()) events->Remove(*this, listener);
}
void ClientEvent::RemoveAll() const {
  if (EventModule* events = CurrentEvents()) events->RemoveAll(*this);
}
void ClientEvent::Trigger(const EventArgs& args) const {
  if (EventModule* events = CurrentEvents()) events->Trigger(*this, args);
}

}  // namespace PelPlugin
