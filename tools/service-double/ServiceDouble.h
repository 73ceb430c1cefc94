#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/service-double/DoubleStore.h"
#include "tools/service-double/Faults.h"

namespace servicedouble {

// What a service's handler answers.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// The request as a handler sees it: httplib's request (form fields and query decoded into its
// params) and the id the double stored it under.
struct Call {
  const httplib::Request& request;
  std::int64_t requestId;
  std::string Field(const std::string& name) const {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
  }
};

class ServiceDouble;

// One web service the double stands in for: it adds its routes to the double.
class ServiceRoutes {
 public:
  virtual ~ServiceRoutes() = default;
  virtual void Register(ServiceDouble& server) = 0;
};

// The local double of the web services: a real HTTP server on one address and port, answering on
// its own threads, storing every request in a DoubleStore and misbehaving on request (Faults).
// Service routes go through the fault switch; the control routes under /double/ never do:
//   POST /double/fault    mode=none|error|stall|cut|reject [count=N] [stall_ms=N] [action=A]
//   POST /double/setting  key=K value=JSON
//   GET  /double/health   answers "ok"
class ServiceDouble {
 public:
  using Handler = std::function<Reply(const Call&)>;

  // Opens (or creates) the store at `database`; the services are added with AddService.
  explicit ServiceDouble(const std::filesystem::path& database);
  ~ServiceDouble();
  ServiceDouble(const ServiceDouble&) = delete;
  ServiceDouble& operator=(const ServiceDouble&) = delete;

  void AddService(std::unique_ptr<ServiceRoutes> service);
  // Adds a route of a service.
  void Post(const std::string& path, Handler handler);
  void Get(const std::string& path, Handler handler);

  // Listens on `host`:`port` (0: a free port) on a thread of its own; false when it cannot bind.
  bool Start(const std::string& host = "127.0.0.1", int port = 0);
  // Stops answering (stalled answers end at once) and waits for the server's thread.
  void Stop();
  int port() const { return port_; }
  // "http://<host>:<port>"
  std::string BaseUrl() const;

  DoubleStore& store() { return store_; }
  Faults& faults() { return faults_; }

 private:
  void Route(const std::string& method, const std::string& path, Handler handler);
  void Answer(const Call& call, Faults::Mode fault, const Handler& handler, httplib::Response& response);

  DoubleStore store_;
  Faults faults_;
  httplib::Server server_;
  std::thread thread_;
  std::string host_;
  int port_ = 0;
  std::vector<std::unique_ptr<ServiceRoutes>> services_;
};

// The double with every service it knows.
std::unique_ptr<ServiceDouble> MakeServiceDouble(const std::filesystem::path& database);

}  // namespace servicedouble
