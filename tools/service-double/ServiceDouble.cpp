/*
 * Runs an HTTP server whose service routes record each request and can be made to fail on demand.
 * Route wraps a handler so that a request first takes its fault, is stored with that fault's name,
 * and then goes to Answer, which runs the handler or spoils the reply. The control routes sit
 * directly on the server, so they are neither recorded nor faulted. Handlers run on httplib's
 * threads, and services should be added before Start, because httplib does not lock its route
 * tables.
 */
#include "tools/service-double/ServiceDouble.h"

#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "tools/service-double/GameCentreRoutes.h"
#include "tools/service-double/OpenPlatformRoutes.h"

namespace servicedouble {
namespace {

int IntOr(const std::string& text, int fallback) {
  int value = fallback;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only a number that fills the whole text counts: "12" gives 12, while "12x", an empty text or a
  // value too big for int gives the fallback.
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

}  // namespace

ServiceDouble::ServiceDouble(const std::filesystem::path& database) : store_(database) {
  // One request per connection: a client's idle keep-alive connection would otherwise hold a
  // server thread, and Stop, for seconds.
  server_.set_keep_alive_max_count(1);
  // The library's default would share the port with another server already listening there
  // (SO_REUSEPORT), splitting a game's requests between two doubles and two databases; a double
  // started on a taken port must say so instead. SO_REUSEADDR still lets a restarted double take
  // its port back at once.
  server_.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  server_.Post("/double/fault", [this](const httplib::Request& request, httplib::Response& response) {
    const auto mode = Faults::ModeNamed(request.get_param_value("mode"));
    if (!mode) {
      response.status = 400;
      response.set_content("mode must be none, error, stall, cut or reject", "text/plain");
      return;
    }
    // A missing or malformed count becomes -1 and stall_ms becomes 5000; a missing action is
    // passed on as an empty string.
    faults_.Set(*mode, IntOr(request.get_param_value("count"), -1),
                std::chrono::milliseconds(IntOr(request.get_param_value("stall_ms"), 5000)),
                request.get_param_value("action"));
    response.set_content("ok", "text/plain");
  });
  server_.Post("/double/setting", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string key = request.get_param_value("key");
    if (key.empty()) {
      response.status = 400;
      response.set_content("key is required", "text/plain");
      return;
    }
    store_.SetSetting(key, request.get_param_value("value"));
    response.set_content("ok", "text/plain");
  });
  server_.Get("/double/health", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
}

ServiceDouble::~ServiceDouble() {
  Stop();
}

// The service is kept in services_ as long as the double lives, so the handlers it registers may
// refer back to it.
void ServiceDouble::AddService(std::unique_ptr<ServiceRoutes> service) {
  service->Register(*this);
  services_.push_back(std::move(service));
}

void ServiceDouble::Post(const std::string& path, Handler handler) {
  Route("POST", path, std::move(handler));
}

void ServiceDouble::Get(const std::string& path, Handler handler) {
  Route("GET", path, std::move(handler));
}

void ServiceDouble::Route(const std::string& method, const std::string& path, Handler handler) {
  auto serve = [this, path, handler = std::move(handler)](const httplib::Request& request,
                                                          httplib::Response& response) {
    std::string action = request.has_param("A") ? request.get_param_value("A") : std::string();
    // Taken once per request, so the fault stored with the request is the one Answer acts on.
    const Faults::Mode fault = faults_.Take(action);
    std::string params = request.has_param("P") ? request.get_param_value("P") : std::string();
    // A GET without P is stored as its decoded parameters joined again: "?x=1&y=2" becomes
    // "x=1&y=2".
    if (request.method == "GET" && params.empty()) {
      for (const auto& [name, value] : request.params)
        params += (params.empty() ? "" : "&") + name + "=" + value;
    }
    const std::int64_t id = store_.AddRequest(path, action, params, Faults::NameOf(fault));
    Answer(Call{request, id}, fault, handler, response);
  };
  if (method == "POST") {
    server_.Post(path, std::move(serve));
  } else {
    server_.Get(path, std::move(serve));
  }
}

void ServiceDouble::Answer(const Call& call, Faults::Mode fault, const Handler& handler,
                           httplib::Response& response) {
  // Error and Reject return before the handler runs, so it changes nothing. Stall and Cut run it
  // first, so its effects remain even if the client never gets a whole answer.
  if (fault == Faults::Mode::Error) {
    response.status = 500;
    response.set_content("service double: fault \"error\"", "text/plain");
    return;
  }
  if (fault == Faults::Mode::Reject) {
    response.set_content(R"({"E":"service double: fault \"reject\""})", "application/json");
    return;
  }
  Reply reply = handler(call);
  if (fault == Faults::Mode::Stall) faults_.Sleep(faults_.stall());
  response.status = reply.status;
  if (fault != Faults::Mode::Cut) {
    response.set_content(std::move(reply.body), reply.contentType);
    return;
  }
  // The whole length is announced, half of it is sent, then the connection closes.
  auto body = std::make_shared<std::string>(std::move(reply.body) + std::string(64, ' '));
  response.set_content_provider(body->size(), reply.contentType,
                                [body](size_t offset, size_t, httplib::DataSink& sink) {
                                  if (offset == 0) sink.write(body->data(), body->size() / 2);
                                  return false;
                                });
}

bool ServiceDouble::Start(const std::string& host, int port) {
  host_ = host;
  if (port == 0) {
    port_ = server_.bind_to_any_port(host);
  } else {
    port_ = server_.bind_to_port(host, port) ? port : -1;
  }
  // Binding happens on the caller's thread, so a taken port is reported here, before any thread
  // exists.
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // A stop before the thread has begun to listen would be lost and the thread would listen on for
  // ever, so Start returns only once it listens.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return server_.is_running();
}

void ServiceDouble::Stop() {
  // Stalled answers are woken first, since the join waits for the server's threads and would
  // otherwise last as long as the stall. After a join, or without a started thread, joinable is
  // false, so the destructor can call Stop again.
  faults_.Wake();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string ServiceDouble::BaseUrl() const {
  return "http://" + host_ + ":" + std::to_string(port_);
}

// The double comes back with its routes in place but not yet listening; the caller still has to
// call Start. The same database path goes to its own store and to the open platform's routes.
std::unique_ptr<ServiceDouble> MakeServiceDouble(const std::filesystem::path& database) {
  auto server = std::make_unique<ServiceDouble>(database);
  server->AddService(std::make_unique<GameCentreRoutes>());
  server->AddService(std::make_unique<OpenPlatformRoutes>(database));
  return server;
}

}  // namespace servicedouble
