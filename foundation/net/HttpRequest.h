#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/WebRequest.h"

namespace PelPlugin::Net {

// Completion of a managed request: the error text (none on success, the engine's error text, or
// HttpManager::TIMEOUT_ERROR) and the request, whose text, bytes and status may be read.
using OnHttpResponse = std::function<void(const std::optional<std::string>& error, engine::WebRequest& www)>;
// Progress of a managed request, 0 to 1.
using OnProgress = std::function<void(float progress)>;

// One pending request of the HttpManager.
struct HttpRequest {
  std::shared_ptr<engine::WebRequest> www;
  OnHttpResponse onDone;
  OnProgress onProgress;
  float AddTime = 0;  // real time since start-up when the request was started, in seconds
  float TimeOut = 0;  // seconds until the request is given up; 0 or less means never

  // Calls onDone(error, www) if set.
  void CallOnDone(const std::optional<std::string>& error) const;
  // Calls onProgress with the request's download progress if set.
  void CallOnProgress() const;
};

}  // namespace PelPlugin::Net
