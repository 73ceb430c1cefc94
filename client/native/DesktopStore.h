#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace PelPlugin {

class DesktopPlugin;

// The desktop plug-in's test store: the store payment of a phone played out on screen, charging
// nothing. An order or a restore shows a confirmation card above the game (what is bought, its
// price, and that this is a test in which nothing is charged); confirming answers the plug-in call
// with an object, as a store that took the payment does, and cancelling or closing the card
// answers with no object, a cancelled payment. Order and restore requests are the JSON objects the
// purchase code sends ("id", "name", "storeID", "usPrice", "cnPrice", and for an order "orderId"
// and "count").
//
// Setting ("DesktopPlugin" of the build settings): "TestStore" (default true); false makes order
// and restore answer at once with no object, as a desktop without a store.
class DesktopStore {
 public:
  enum class Request { Order, Restore };

  explicit DesktopStore(DesktopPlugin& plugin) : plugin_(plugin) {}
  // Takes the card off the screen; a card showing answers nothing more.
  ~DesktopStore();
  DesktopStore(const DesktopStore&) = delete;
  DesktopStore& operator=(const DesktopStore&) = delete;

  static bool Enabled();

  // Shows the card for `requestJson` and answers `callbackId` when the player decides. A request
  // that is not a JSON object, or one made while a card shows, is answered with no object at once.
  void Show(Request kind, const std::string& requestJson, int32_t callbackId);
  // Takes a showing card off the screen without answering: its callback belonged to a client that
  // is gone.
  void Abandon();

 private:
  DesktopPlugin& plugin_;
  engine::Ref<engine::GameObject> layer_;
  engine::Ref<engine::GameObject> card_;
};

}  // namespace PelPlugin
