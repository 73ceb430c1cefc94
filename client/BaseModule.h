#pragma once

#include <functional>

namespace PelPlugin {

// A module of the client. The client calls, on every module in its list order: Init once (the
// next module waits until this one calls `cb`), then Ready once after the last module has finished
// its Init, and Destroy once when the client goes away.
class BaseModule {
 public:
  virtual ~BaseModule() = default;

  // Must call `cb` exactly once, at once or later, when the module is initialised.
  virtual void Init(std::function<void()> cb) = 0;
  virtual void Ready() = 0;
  virtual void Destroy() = 0;
};

}  // namespace PelPlugin
