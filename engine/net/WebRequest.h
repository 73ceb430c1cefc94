#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/net/WebForm.h"

namespace engine {

struct WebRequestOptions {
  // The default body limit: far above any answer, picture or configuration the game fetches.
  static constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{64} << 20;

  // Gives the whole transfer up after this long with a transport error; zero means no limit.
  std::chrono::milliseconds timeout{0};
  // The response body is held in memory: a larger one (announced or arriving) ends the transfer
  // with the error "Response body larger than <n> bytes".
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // A PEM file of certificate authorities to trust in place of the system's bundle, for a server
  // whose certificate a local authority signed (a test's, a developer's own). Certificates and host
  // names are verified all the same; empty means the system's bundle.
  std::string caFile = {};
};

// One HTTP request: a GET, or a POST of a form. It starts when it is made and advances only in
// WebRequests::Poll(), which the frame loop calls once per frame on the main thread; nothing here
// blocks and no thread is started. Only http and https are allowed, redirects are followed (at most
// ten) but never from https to plain http, and TLS certificates and host names are always verified.
//
// The caller owns the request: destroying it while it runs cancels the transfer. The pump keeps no
// reference, so a fire-and-forget caller keeps the handle alive by capturing it in the completion
// callback; the callback is dropped right after it has been called, which releases the handle.
//
// After completion:
// - success: error() is empty, responseCode() is the final HTTP status (below 400);
// - HTTP status 400 or above: error() is the final status line as the server sent it, for example
//   "HTTP/1.1 404 Not Found" (a server that sends no reason phrase gives "HTTP/1.1 404"), and the
//   body the server sent with it is kept in text() and bytes();
// - transport failure (refused connection, unknown host, TLS failure, time-out, bad address, ...):
//   error() is libcurl's description of it, for example "Failed to connect to 127.0.0.1 port 9 after
//   0 ms: Couldn't connect to server", responseCode() is 0 unless a status line had arrived, and
//   whatever part of the body had arrived is kept;
// - a body above the options' limit: error() is "Response body larger than <limit> bytes" and the
//   body is dropped;
// - Abort(): error() is "Request aborted".
class WebRequest {
 public:
  enum class Method { Get, Post };
  using OnDone = std::function<void(WebRequest&)>;

  static constexpr const char* kAbortedError = "Request aborted";

  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
  static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form,
                                          WebRequestOptions options = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Called once, from WebRequests::Poll(), when the request has completed (successfully or not);
  // never after Abort(). The request may be destroyed inside the callback.
  void SetOnDone(OnDone onDone) { onDone_ = std::move(onDone); }

  // Stops a running transfer at once: isDone() becomes true with error() "Request aborted" and the
  // completion callback is not called. On a completed request it only cancels a callback that has
  // not been delivered yet.
  void Abort();

  const std::string& url() const { return url_; }
  Method method() const { return method_; }

  bool isDone() const { return done_; }
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  // The response body as received (no character set conversion).
  const std::string& text() const { return body_; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
  }
  // 0..1: received bytes over the announced length; 0 while the length is unknown (a chunked
  // answer); 1 once done, whatever the outcome.
  float downloadProgress() const;
  // 0..1 of the request body sent; 1 once done.
  float uploadProgress() const;

  // Made only through Get and Post; the tag keeps the constructor out of reach.
  struct Token {
    explicit Token() = default;
  };
  WebRequest(Token, Method method, std::string url, std::string body, WebRequestOptions options);

 private:
  friend class WebRequests;

  void Start();
  void FailToStart(std::string error);
  // Takes the transfer's result from libcurl (a CURLcode) and releases the transfer.
  void Complete(int result);
  void ReleaseTransfer();
  void Deliver();

  // libcurl's callbacks, defined where libcurl's types are known.
  struct Callbacks;

  Method method_;
  std::string url_;
  std::string requestBody_;
  WebRequestOptions options_;

  void* transfer_ = nullptr;        // libcurl's easy handle, until the request completes
  void* requestHeaders_ = nullptr;  // libcurl's header list, as long as the easy handle
  bool running_ = false;            // the easy handle is in the pump's multi handle
  std::string transportError_;      // libcurl's error buffer, sized by the .cpp
  std::string statusLine_;
  bool bodyTooLarge_ = false;

  OnDone onDone_;
  bool done_ = false;
  std::string error_;
  long responseCode_ = 0;
  std::string body_;
  std::int64_t downloadTotal_ = 0;
  std::int64_t downloaded_ = 0;
  std::int64_t uploadTotal_ = 0;
  std::int64_t uploaded_ = 0;
};

}  // namespace engine
