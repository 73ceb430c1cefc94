#pragma once

#include "client/BaseModule.h"

namespace PelPlugin {

// Purchases (module 6). This game sells nothing: Init completes at once; at Ready the module asks
// the game centre for pending purchase results, which comes with the game-centre services.
class IAPModule final : public BaseModule {
 public:
  void Init(std::function<void()> cb) override { cb(); }
  void Ready() override {}
  void Destroy() override {}
};

}  // namespace PelPlugin
