/*
 * Runs an httplib server on a background thread and answers from a table of routes. Start
 * registers catch-all handlers, binds, and returns once the accept loop runs; from then on
 * requests reach Dispatch on the server's handler threads, which records them and looks up their
 * route. One mutex guards routes and records, while a separate stop signal, held by shared
 * pointer, wakes sleeping handlers and body providers when Stop is called. RefusingPort shares
 * only the address building: it just holds a bound socket.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/Secrets.h"
#include "tests/support/TestCertificates.h"

namespace support {

namespace {
// Enough handler threads that every connection a test opens is served at once: an idle kept-alive
// connection holds its thread until it closes.
constexpr std::size_t kHandlerThreads = 64;
constexpr auto kStartDeadline = std::chrono::seconds(5);

std::string Base(int port, const std::string& scheme = "http") {
  return scheme + "://127.0.0.1:" + std::to_string(port);
}

// httplib listens with a queue of 5: connections beyond it are dropped and retried a second later.
// Listening again on the bound socket lengthens the queue.
template <class Base>
class WidenableServer : public Base {
 public:
  using Base::Base;
  // The socket is a protected member of httplib's server, hence the subclass. It exists only after
  // binding, so this must not be called earlier.
  void WidenListenQueue() { ::listen(this->svr_sock_, SOMAXCONN); }
};
}  // namespace

LocalHttpServer::LocalHttpServer() {
  auto server = std::make_unique<WidenableServer<httplib::Server>>();
  // server_ is typed as the plain httplib::Server, which has no WidenListenQueue, so the typed
  // pointer is taken before the move. It stays valid because server_ owns the same object.
  auto* widenable = server.get();
  server_ = std::move(server);
  Start([widenable] { widenable->WidenListenQueue(); });
}

LocalHttpServer::LocalHttpServer(const TestCertificate& certificate) : scheme_("https") {
  auto server = std::make_unique<WidenableServer<httplib::SSLServer>>(certificate.cert(), certificate.key());
  // SSLServer reports a bad certificate or key through is_valid() instead of throwing, so it is
  // checked before anything is bound or started.
  if (!server->is_valid()) throw std::runtime_error("LocalHttpServer: the certificate is not usable");
  auto* widenable = server.get();
  server_ = std::move(server);
  Start([widenable] { widenable->WidenListenQueue(); });
}

void LocalHttpServer::Start(const std::function<void()>& widenListenQueue) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kHandlerThreads); };
  // Every request goes through Dispatch, so routes can change while the server runs.
  Handler dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    Dispatch(request, response);
  };
  // Requests with a body read it themselves: httplib's own reading refuses form bodies above 8 KiB.
  httplib::Server::HandlerWithContentReader dispatchWithBody = [this](const httplib::Request& request,
                                                                      httplib::Response& response,
                                                                      const httplib::ContentReader& reader) {
    // The request is const and its body has not been read yet, so the pieces are collected in a
    // copy, which then stands for the request.
    httplib::Request whole = request;
    reader([&](const char* data, std::size_t length) {
      whole.body.append(data, length);
      return true;
    });
    // Only the start is compared, so a suffix such as "; charset=utf-8" still counts as a form.
    // The fields join those of the query: "?a=1" with the body "b=2" gives both a and b, and the
    // body itself stays as sent.
    if (whole.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
      httplib::detail::parse_query_text(whole.body, whole.params);
    }
    Dispatch(whole, response);
  };
  // httplib sends HEAD requests to the Get handlers as well, but the method stays "HEAD", so such
  // a request needs a route of its own in routes_.
  server_->Get(".*", dispatch);
  server_->Options(".*", dispatch);
  server_->Post(".*", dispatchWithBody);
  server_->Put(".*", dispatchWithBody);
  server_->Patch(".*", dispatchWithBody);
  server_->Delete(".*", dispatchWithBody);
  // One request per connection: the client's idle kept-alive connections would otherwise hold the
  // server's threads, and its stop, until they time out.
  server_->set_keep_alive_max_count(1);

  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("LocalHttpServer: cannot bind 127.0.0.1");
  // Must come after the bind, which creates the socket, and comes before the accept loop takes
  // connections from it.
  widenListenQueue();
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the accept loop runs would be lost, so wait for it.
  const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      Stop();
      throw std::runtime_error("LocalHttpServer: server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LocalHttpServer::~LocalHttpServer() {
  Stop();
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return Base(port_, scheme_) + std::string(path);
}

void LocalHttpServer::Handle(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

// Returns a copy made under the lock, so the caller can walk it while handler threads go on
// recording.
std::vector<RecordedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Counts requests of every method, answered or not; `path` must be given without a query to match.
std::size_t LocalHttpServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& request : requests_) count += request.path == path ? 1 : 0;
  return count;
}

// The flag is set and announced before the join, because the join waits for handlers that may be
// asleep on it. Setting it under the mutex keeps a handler from missing the wake-up between its
// check and its sleep. A second call finds no joinable thread and returns.
void LocalHttpServer::Stop() {
  {
    std::lock_guard lock(stop_->mutex);
    stop_->stopped = true;
  }
  stop_->changed.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

bool LocalHttpServer::SleepUnlessStopped(std::chrono::milliseconds duration) const {
  std::unique_lock lock(stop_->mutex);
  // wait_for returns the flag's value, so the result is negated: with a duration of 200 ms and a
  // stop after 50 ms this returns false at about 50 ms. Once stopped, it returns false at once.
  return !stop_->changed.wait_for(lock, duration, [&] { return stop_->stopped; });
}

void LocalHttpServer::Dispatch(const httplib::Request& request, httplib::Response& response) {
  // The handler is copied out under the lock and called after it is released. A slow handler then
  // does not hold up other requests, may itself call Handle or requests(), and survives its route
  // being replaced while it runs.
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back({request.method, request.path, request.body, request.headers, request.params});
    if (auto found = routes_.find({request.method, request.path}); found != routes_.end()) {
      handler = found->second;
    }
  }
  if (!handler) {
    response.status = 404;
    response.set_content("no route", "text/plain");
    return;
  }
  handler(request, response);
  // The passwords the client sent and the tokens this answer hands out must stay out of its files.
  Secrets::NoteExchange(request, response);
}

LocalHttpServer::Handler LocalHttpServer::Reply(int status, std::string body, std::string contentType) {
  return [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                                httplib::Response& response) {
    response.status = status;
    response.set_content(body, contentType);
  };
}

LocalHttpServer::Handler LocalHttpServer::Redirect(std::string location, int status) {
  return [location = std::move(location), status](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(location, status);
  };
}

LocalHttpServer::Handler LocalHttpServer::Slow(std::string body, std::size_t chunkSize,
                                               std::chrono::milliseconds pause, Framing framing) const {
  // A piece of zero bytes would never move the offset forward, so the body would never end.
  if (chunkSize == 0) chunkSize = 1;
  // Copies of the handler share this one body, and the providers keep it alive even when the route
  // is replaced during a transfer.
  auto shared = std::make_shared<const std::string>(std::move(body));
  // Providers run after the handler has returned, so they hold the stop signal, not the server.
  auto sendPiece = [shared, chunkSize, pause, stop = stop_](std::size_t offset, httplib::DataSink& sink) {
    {
      std::unique_lock lock(stop->mutex);
      // True here means the server stopped, not that the pause ran out; returning false makes
      // httplib abandon the transfer.
      if (stop->changed.wait_for(lock, pause, [&] { return stop->stopped; })) return false;
    }
    if (!sink.is_writable()) return false;
    // The last piece is cut to what is left: 10 bytes in chunks of 4 go out as 4, 4 and 2.
    const std::size_t length = std::min(chunkSize, shared->size() - offset);
    return sink.write(shared->data() + offset, length);
  };
  return [shared, sendPiece, framing](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    if (framing == Framing::Sized) {
      // httplib asks for pieces until the announced size is delivered, so this provider needs no
      // end check.
      response.set_content_provider(shared->size(), "application/octet-stream",
                                    [sendPiece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return sendPiece(offset, sink);
                                    });
    } else {
      response.set_chunked_content_provider("application/octet-stream",
                                            [shared, sendPiece](std::size_t offset, httplib::DataSink& sink) {
                                              // Without an announced size only done() ends the
                                              // body. The check comes before sendPiece, so the end
                                              // follows the last piece without another pause and
                                              // the subtraction there cannot wrap.
                                              if (offset >= shared->size()) {
                                                sink.done();
                                                return true;
                                              }
                                              return sendPiece(offset, sink);
                                            });
    }
  };
}

LocalHttpServer::Handler LocalHttpServer::Flood(std::uint64_t length, Framing framing) const {
  auto sendPiece = [length, stop = stop_](std::size_t offset, httplib::DataSink& sink) {
    // One 64 KiB block serves every transfer, so the length costs no memory. A length of 100000
    // goes out as 65536 and then 34464 bytes.
    static const std::string piece(64 * 1024, 'x');
    {
      // The lock covers only the look at the flag; the write below can block on a slow client and
      // must not hold up Stop.
      std::lock_guard lock(stop->mutex);
      if (stop->stopped) return false;
    }
    // Ends the chunked form; a sized transfer is finished by its byte count.
    if (offset >= length) {
      sink.done();
      return true;
    }
    if (!sink.is_writable()) return false;
    return sink.write(piece.data(),
                      static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), length - offset)));
  };
  return [length, sendPiece, framing](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    if (framing == Framing::Sized) {
      response.set_content_provider(static_cast<std::size_t>(length), "application/octet-stream",
                                    [sendPiece](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      return sendPiece(offset, sink);
                                    });
    } else {
      response.set_chunked_content_provider("application/octet-stream", sendPiece);
    }
  };
}

LocalHttpServer::Handler LocalHttpServer::Delayed(std::chrono::milliseconds delay, Handler then) const {
  // Capturing the server itself is enough here: the sleep happens inside the handler, on a thread
  // Stop waits for. The handler must not be called after the server is gone.
  return [this, delay, then = std::move(then)](const httplib::Request& request, httplib::Response& response) {
    if (!SleepUnlessStopped(delay)) {
      response.status = 503;
      return;
    }
    then(request, response);
  };
}

RefusingPort::RefusingPort() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
  address.sin_port = 0;
  socklen_t size = sizeof(address);
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // The destructor does not run when the constructor throws, so the socket is closed here.
    if (socket_ >= 0) ::close(socket_);
    throw std::runtime_error("RefusingPort: cannot bind 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  ::close(socket_);
}

std::string RefusingPort::Url(std::string_view path) const {
  return Base(port_) + std::string(path);
}

}  // namespace support
