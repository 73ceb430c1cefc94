#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace support {

// The service double's program (bombclear-service-double) as a process of its own on a free port of
// 127.0.0.1, storing into `database`; the test steers it through its control routes, as a developer
// would with curl.
class ServiceDoubleProcess {
 public:
  // Starts `program` and waits (up to a minute, however busy the machine) for its line
  // "listening on http://127.0.0.1:<port>"; started() is false when it never came.
  ServiceDoubleProcess(const std::filesystem::path& program, const std::filesystem::path& database,
                       const std::filesystem::path& errorFile = {});

  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  const std::string& baseUrl() const { return baseUrl_; }
  ChildProcess& process() { return *process_; }

  // POST /double/fault and /double/setting; false when the double did not take it. A fault with an
  // action is for that action's requests only.
  bool SetFault(const std::string& mode, int count = -1, int stallMs = 5000, const std::string& action = {});
  bool SetSetting(const std::string& key, const std::string& jsonValue);

 private:
  bool Control(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields);

  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
  std::string baseUrl_;
};

}  // namespace support
