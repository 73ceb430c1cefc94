#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace support {

class TestCertificate;

// What the server saw of one request, in arrival order.
struct RecordedRequest {
  std::string method;
  std::string path;  // without the query
  std::string body;  // as sent, before any decoding
  httplib::Headers headers;
  httplib::Params params;  // query and form fields, decoded
};

// A real HTTP server on 127.0.0.1 and an ephemeral port, answering on its own threads while a test
// drives the code under test on the main thread. Routes are an exact method and path; they may be
// set or replaced at any time, also while requests run. An unknown route answers 404 "no route".
// Every request is recorded before its handler runs, and the secrets of the exchange are noted after
// it (Secrets.h); form bodies (any size) are decoded into the request's params alongside the query.
// Each connection serves one request. Slow handlers wake up when the server stops, so destroying it
// never waits for them. Made with a certificate, it speaks https and presents that certificate.
class LocalHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  enum class Framing { Sized, Chunked };

  LocalHttpServer();
  explicit LocalHttpServer(const TestCertificate& certificate);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (or "https://...") followed by `path` ("/a?b=c").
  std::string Url(std::string_view path) const;

  void Handle(std::string method, std::string path, Handler handler);
  void Get(std::string path, Handler handler) { Handle("GET", std::move(path), std::move(handler)); }
  void Post(std::string path, Handler handler) { Handle("POST", std::move(path), std::move(handler)); }

  std::vector<RecordedRequest> requests() const;
  std::size_t RequestCount(std::string_view path) const;

  // Stops accepting and answering; waits for the server's threads. Called by the destructor.
  void Stop();
  // Sleeps for `duration` on a handler thread, cut short when the server stops; false if it was.
  bool SleepUnlessStopped(std::chrono::milliseconds duration) const;

  // Ready-made handlers.
  // Answers `status` with `body` (any bytes) of `contentType`.
  static Handler Reply(int status, std::string body, std::string contentType = "text/plain");
  // Answers with a redirect to `location` (a path on this server or a full address).
  static Handler Redirect(std::string location, int status = 302);
  // Sends the status line and headers at once, then `body` in pieces of `chunkSize` bytes with
  // `pause` before each piece: with a Content-Length (Sized) or in chunked transfer coding.
  // Gives up when the client goes away or the server stops.
  Handler Slow(std::string body, std::size_t chunkSize, std::chrono::milliseconds pause,
               Framing framing = Framing::Sized) const;
  // Sends `length` bytes of 'x' as fast as the client takes them, announced as a Content-Length
  // (Sized) or in chunked transfer coding; gives up when the client goes away or the server stops.
  Handler Flood(std::uint64_t length, Framing framing) const;
  // Waits `delay` (cut short when the server stops), then runs `then`.
  Handler Delayed(std::chrono::milliseconds delay, Handler then) const;

 private:
  struct StopSignal {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;
  };

  // Routes every request to Dispatch, binds and listens; `widenListenQueue` lengthens the queue
  // of the bound socket.
  void Start(const std::function<void()>& widenListenQueue);
  void Dispatch(const httplib::Request& request, httplib::Response& response);

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_ = "http";
  std::thread thread_;
  int port_ = 0;
  std::shared_ptr<StopSignal> stop_ = std::make_shared<StopSignal>();

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, Handler> routes_;
  std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 that is bound but never listens, so connecting to it is refused for as long
// as the object lives (no other process can take the port meanwhile).
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const;

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace support
