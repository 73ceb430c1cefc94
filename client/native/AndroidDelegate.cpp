/*
 * Finds the dispatch tables through Client::Ins on every call and keeps no pointer to them, so an
 * answer that arrives after a client change goes to the new client's tables.
 */
#include "client/native/AndroidDelegate.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"

namespace PelPlugin {
namespace {

NativeDelegate* CurrentTables() {
  Client* client = Client::Ins.get();
  if (client == nullptr || client->Native == nullptr) return nullptr;
  return client->Native->nativeDelegate.get();
}

}  // namespace

void AndroidDelegate::onCallback(int32_t id, const std::string& content) {
  if (NativeDelegate* tables = CurrentTables()) tables->OnCallback(id, content);
}

void AndroidDelegate::onEvent(const std::string& evt, const std::string& content) {
  if (NativeDelegate* tables = CurrentTables()) tables->OnEvent(evt, content);
}

}  // namespace PelPlugin
