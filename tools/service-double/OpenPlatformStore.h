#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace servicedouble {

// An account of the publisher's open platform as the double keeps it.
struct Account {
  std::int64_t id = 0;
  std::string username;
  std::string password;
  std::string openId;
};

// The open platform's side of the double's SQLite file (the same file as the game centre's tables):
//   platform_requests  every request: path and its form fields in order, as JSON text (a "pwd"
//                      field is kept as "***")
//   accounts           the accounts: user name, password, open id, app id and device, visitor or not
//   sessions           every session token handed out, with its account
//   rewards            every house-ad reward granted: app id, device, ad id
// Every call is one transaction, safe from any thread.
class OpenPlatformStore {
 public:
  // Opens or creates the tables; throws std::runtime_error when it cannot.
  explicit OpenPlatformStore(const std::filesystem::path& file);
  ~OpenPlatformStore();
  OpenPlatformStore(const OpenPlatformStore&) = delete;
  OpenPlatformStore& operator=(const OpenPlatformStore&) = delete;

  void AddRequest(std::string_view path, std::string_view fieldsJson);
  std::optional<Account> FindAccount(std::string_view username) const;
  std::optional<Account> FindVisitor(std::string_view appId, std::string_view device) const;
  // The new account, or nothing when the user name is taken.
  std::optional<Account> AddAccount(std::string_view username, std::string_view password,
                                    std::string_view appId, std::string_view device, bool visitor);
  void AddSession(std::string_view token, std::int64_t accountId);
  // The account a session token belongs to.
  std::optional<Account> SessionAccount(std::string_view token) const;
  // True when this reward had not been granted before (and now is).
  bool GrantReward(std::string_view appId, std::string_view device, std::int64_t adId);
  bool Rewarded(std::string_view appId, std::string_view device, std::int64_t adId) const;

  // Read-back for tests: the form fields of every request to `path`, in arrival order.
  std::vector<std::string> RequestFields(std::string_view path) const;
  std::int64_t Count(std::string_view table) const;

 private:
  void Exec(const char* sql) const;

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace servicedouble
