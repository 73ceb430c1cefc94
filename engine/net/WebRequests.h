#pragma once

#include <cstddef>
#include <string>

namespace engine {

class WebRequest;

// The engine-wide pump of web requests: one libcurl multi handle shared by every WebRequest. Main
// thread only.
class WebRequests {
 public:
  // Advances every running transfer without blocking, then calls the completion callbacks of the
  // requests that finished, in the order they finished. The frame loop calls it once per frame. A
  // request started from inside a callback first advances on the next call; a nested call from
  // inside a callback does nothing.
  static void Poll();

  // How many transfers are running (started and neither finished nor cancelled).
  static std::size_t runningCount();

 private:
  friend class WebRequest;

  // Returns an empty text on success, else why the transfer could not be added.
  static std::string Add(WebRequest& request);
  static void Remove(WebRequest& request);
  // Queues a finished request for its callback in the next delivery.
  static void QueueDelivery(WebRequest& request);
  static void CancelDelivery(WebRequest& request);
};

}  // namespace engine
