#include "engine/net/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/net/WebRequest.h"

namespace engine {
namespace {

struct Pump {
  CURLM* multi = nullptr;
  std::size_t running = 0;
  std::vector<WebRequest*> ready;       // finished, waiting for the next delivery
  std::vector<WebRequest*> delivering;  // being delivered by the current Poll; null once done
  bool polling = false;
};

// Made on first use and never destroyed, so that a request that outlives static destruction can
// still take itself out of the multi handle.
Pump& GetPump() {
  static Pump* pump = [] {
    auto* made = new Pump;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) made->multi = curl_multi_init();
    return made;
  }();
  return *pump;
}

// Ends a delivery pass even when a callback throws: what was not delivered yet goes back to the
// front of the queue for the next Poll.
class DeliveryPass {
 public:
  explicit DeliveryPass(Pump& pump) : pump_(pump) { pump_.polling = true; }
  ~DeliveryPass() {
    std::erase(pump_.delivering, nullptr);
    pump_.ready.insert(pump_.ready.begin(), pump_.delivering.begin(), pump_.delivering.end());
    pump_.delivering.clear();
    pump_.polling = false;
  }
  DeliveryPass(const DeliveryPass&) = delete;
  DeliveryPass& operator=(const DeliveryPass&) = delete;

 private:
  Pump& pump_;
};

// The frame loop polls the pump through one AfterUpdate hook, registered when there is first
// something to poll. The hook holds a token; when the hook list drops it (Frame::ClearHooks between
// test cases, RemoveHook) the token dies with it, so the next request registers the hook again and
// there is never more than one.
void EnsureFrameHook() {
  static std::weak_ptr<int> registered;
  if (!registered.expired()) return;
  auto token = std::make_shared<int>(0);
  registered = token;
  Frame::AddHook(Frame::Phase::AfterUpdate, [token] { WebRequests::Poll(); });
}

}  // namespace

void WebRequests::Poll() {
  Pump& pump = GetPump();
  if (pump.polling) return;
  DeliveryPass pass(pump);

  if (pump.multi != nullptr && pump.running > 0) {
    int stillRunning = 0;
    curl_multi_perform(pump.multi, &stillRunning);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(pump.multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with its handle's removal, so take what it says first.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      char* owner = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
      if (owner != nullptr) reinterpret_cast<WebRequest*>(owner)->Complete(result);
    }
  }

  pump.delivering.swap(pump.ready);
  for (auto& slot : pump.delivering) {
    // A callback may destroy or abort requests that are still to be delivered; they null their
    // slot, so the pointer is read afresh every time.
    if (WebRequest* request = std::exchange(slot, nullptr)) request->Deliver();
  }
}

std::size_t WebRequests::runningCount() {
  return GetPump().running;
}

std::string WebRequests::Add(WebRequest& request) {
  Pump& pump = GetPump();
  if (pump.multi == nullptr) return "libcurl could not be initialised";
  const CURLMcode code = curl_multi_add_handle(pump.multi, static_cast<CURL*>(request.transfer_));
  if (code != CURLM_OK) return curl_multi_strerror(code);
  ++pump.running;
  EnsureFrameHook();
  return {};
}

void WebRequests::Remove(WebRequest& request) {
  Pump& pump = GetPump();
  curl_multi_remove_handle(pump.multi, static_cast<CURL*>(request.transfer_));
  --pump.running;
}

void WebRequests::QueueDelivery(WebRequest& request) {
  GetPump().ready.push_back(&request);
  EnsureFrameHook();
}

void WebRequests::CancelDelivery(WebRequest& request) {
  Pump& pump = GetPump();
  std::erase(pump.ready, &request);
  std::replace(pump.delivering.begin(), pump.delivering.end(), &request, static_cast<WebRequest*>(nullptr));
}

}  // namespace engine
