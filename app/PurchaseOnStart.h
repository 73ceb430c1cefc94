#pragma once

#include <cstdint>

namespace bombclear::app {

// A developer's way to play a purchase (--buy ID): once the client is ready, the products are
// fetched from the game centre and the one with that id is bought as an offline purchase, through
// the plug-in's store (on the desktop, the test store's card, which the developer confirms or
// cancels). The outcome is logged: "[PurchaseOnStart] product <id> delivered <goods>", or why
// nothing was bought. The game itself sells nothing and never starts a purchase.
class PurchaseOnStart {
 public:
  // Makes a persistent object that waits for the client and buys `productId` once.
  static void Start(int32_t productId);
};

}  // namespace bombclear::app
