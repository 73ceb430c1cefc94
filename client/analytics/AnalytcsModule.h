#pragma once

#include "client/BaseModule.h"

namespace PelPlugin {

// Analytics (module 4). Its Init fixes the device id the session is reported under, and completes
// at once. The game-centre reporting and the analytics service session start here once those
// services exist; OnStart and OnEnd are where the client's resume and pause reach them.
class AnalytcsModule final : public BaseModule {
 public:
  void Init(std::function<void()> cb) override;
  void Ready() override {}
  void Destroy() override {}

  // The application came back / went to the background: the analytics service session starts
  // and ends here once the service exists.
  void OnStart() {}
  void OnEnd() {}
};

}  // namespace PelPlugin
