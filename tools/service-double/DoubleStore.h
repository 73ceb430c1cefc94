#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace servicedouble {

// One game-centre log record as the double received it.
struct ReceivedRecord {
  std::string type;
  std::string sid;
  std::int64_t time = 0;
  std::string uid;
  std::string name;
  std::string body;  // the record's compact JSON text
};

// What the double keeps, in one SQLite file, so that a test (or a developer with the sqlite3 shell)
// can read back what the game sent:
//   requests       every request: path, action, parameters, the fault it was answered with
//   report_records every log record of every report, as received (a resent record appears again)
//   records        each distinct record once (its JSON text is the key)
//   heartbeats     every "Client.Alive"
//   orders         every order created
//   settings       how the double answers: "hbTime", "config", "redPoint", "catalogue",
//                  "payResults", "update" (JSON texts; see the README)
// Every call is one transaction, safe from any thread.
class DoubleStore {
 public:
  // Opens or creates the file; throws std::runtime_error when it cannot.
  explicit DoubleStore(const std::filesystem::path& file);
  ~DoubleStore();
  DoubleStore(const DoubleStore&) = delete;
  DoubleStore& operator=(const DoubleStore&) = delete;

  // Returns the new request's id.
  std::int64_t AddRequest(std::string_view path, std::string_view action, std::string_view params,
                          std::string_view fault);
  // Stores the record received with request `requestId`; true when it had not been received before.
  bool AddRecord(std::int64_t requestId, const ReceivedRecord& record);
  void AddHeartbeat(std::string_view sessionId);
  void AddOrder(std::string_view orderId, std::int64_t itemId, std::int64_t count, std::string_view payType,
                std::string_view appId, std::string_view udid, std::string_view uid);

  void SetSetting(std::string_view key, std::string_view jsonText);
  std::optional<std::string> Setting(std::string_view key) const;

  // Read-back for tests.
  std::vector<ReceivedRecord> ReceivedRecords() const;  // every receipt, in arrival order
  std::vector<ReceivedRecord> DistinctRecords() const;  // each record once, in first arrival order
  std::int64_t Count(std::string_view table) const;     // rows of one of the tables above
  // Requests of `action` answered with the fault `fault` ("none", "error", "stall", "cut", "reject").
  std::int64_t RequestsWithFault(std::string_view action, std::string_view fault) const;
  // Reports that carried at least one record an earlier report had carried.
  std::int64_t RequestsRepeatingRecords() const;
  // The parameters ("P" texts) of every request of that action, in arrival order; with a fault,
  // only of the requests answered with it.
  std::vector<std::string> RequestParams(std::string_view action) const;
  std::vector<std::string> RequestParams(std::string_view action, std::string_view fault) const;

 private:
  void Exec(const char* sql) const;

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace servicedouble
