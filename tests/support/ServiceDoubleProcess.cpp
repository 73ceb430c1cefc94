/*
 * Starts the double as a child process, learns its port from the line it prints, and steers it
 * with form posts over HTTP. The constructor sets port_ only when that line parses completely, and
 * started() reads nothing but port_, so a failed start makes each later control call return false.
 * SetFault and SetSetting just name the form fields; Control sends them on a connection of its own
 * per call.
 */
#include "tests/support/ServiceDoubleProcess.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

namespace support {

ServiceDoubleProcess::ServiceDoubleProcess(const std::filesystem::path& program,
                                           const std::filesystem::path& database,
                                           const std::filesystem::path& errorFile) {
  // Port 0 lets the system pick a free port, so the number is known only from the printed line.
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{program.string(), "--port", "0", "--db", database.string()},
      ChildProcess::Options{.environment = {}, .errorFile = errorFile});
  const std::optional<std::string> line = process_->ReadLine(std::chrono::seconds(60));
  static constexpr std::string_view kPrefix = "listening on http://127.0.0.1:";
  if (!line || !line->starts_with(kPrefix)) return;
  const std::string_view digits = std::string_view(*line).substr(kPrefix.size());
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (error != std::errc() || end != digits.data() + digits.size() || port <= 0) return;
  port_ = port;
  baseUrl_ = line->substr(std::string_view("listening on ").size());
}

bool ServiceDoubleProcess::SetFault(const std::string& mode, int count, int stallMs,
                                    const std::string& action) {
  return Control("/double/fault", {{"mode", mode},
                                   {"count", std::to_string(count)},
                                   {"stall_ms", std::to_string(stallMs)},
                                   {"action", action}});
}

bool ServiceDoubleProcess::SetSetting(const std::string& key, const std::string& jsonValue) {
  return Control("/double/setting", {{"key", key}, {"value", jsonValue}});
}

bool ServiceDoubleProcess::Control(const std::string& path,
                                   const std::vector<std::pair<std::string, std::string>>& fields) {
  if (!started()) return false;
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(std::chrono::seconds(30));
  httplib::Params params;
  for (const auto& [name, value] : fields) params.emplace(name, value);
  const auto answer = client.Post(path, params);
  // A failed transfer leaves no response, so that is tested before the status is read.
  return answer && answer->status == 200;
}

}  // namespace support
