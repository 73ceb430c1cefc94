/*
 * Keeps requests, accounts, sessions and rewards in four SQLite tables, over one connection that
 * all callers share. A public call takes the mutex, prepares a short-lived Statement, binds its
 * parameters, steps it and copies out the result. The Statement is a local or a temporary, so it
 * is finalised before the lock is released. The constructor creates the tables that the later
 * calls need, and a statement that fails to prepare or step throws std::runtime_error.
 */
#include "tools/service-double/OpenPlatformStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace servicedouble {
namespace {

// One prepared statement, finalised on the way out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("service double: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameter indexes start at 1, while the columns read by Text and Int start at 0.
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
  Statement& Bind(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  // True means a row is ready to read, false that the statement has finished, as a plain INSERT
  // does. Any other result, such as a broken UNIQUE constraint, throws.
  bool Step() {
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE)
      throw std::runtime_error(std::string("service double: ") +
                               sqlite3_errmsg(sqlite3_db_handle(statement_)));
    return result == SQLITE_ROW;
  }
  // SQL NULL reads as an empty string. The text is copied because SQLite's pointer dies with the
  // next step or the finalise.
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// The query must select id, username, password and open_id in that order. Only the first row is
// read; no row gives nullopt.
std::optional<Account> ReadAccount(Statement& statement) {
  if (!statement.Step()) return std::nullopt;
  return Account{statement.Int(0), statement.Text(1), statement.Text(2), statement.Text(3)};
}

}  // namespace

OpenPlatformStore::OpenPlatformStore(const std::filesystem::path& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // A failed open usually still yields a handle, which owns the error text, so the message is
    // copied before the close.
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("service double: cannot open " + file.string() + ": " + message);
  }
  // Set before the first statement, so that it too waits up to 5 seconds for another connection's
  // lock.
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=FULL");
  // Reopening a file keeps its tables and rows. The rewards key spans all three columns, which
  // GrantReward relies on to spot a repeat.
  Exec(R"(CREATE TABLE IF NOT EXISTS platform_requests(seq INTEGER PRIMARY KEY, path TEXT, fields TEXT);
          CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, username TEXT UNIQUE, password TEXT,
                                              open_id TEXT, app_id TEXT, device TEXT, visitor INTEGER);
          CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY, account_id INTEGER);
          CREATE TABLE IF NOT EXISTS rewards(app_id TEXT, device TEXT, adv_id INTEGER,
                                             PRIMARY KEY(app_id, device, adv_id));)");
}

OpenPlatformStore::~OpenPlatformStore() {
  sqlite3_close(db_);
}

void OpenPlatformStore::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("service double: " + message);
  }
}

void OpenPlatformStore::AddRequest(std::string_view path, std::string_view fieldsJson) {
  std::lock_guard lock(mutex_);
  Statement(db_, "INSERT INTO platform_requests(path, fields) VALUES(?, ?)")
      .Bind(1, path)
      .Bind(2, fieldsJson)
      .Step();
}

std::optional<Account> OpenPlatformStore::FindAccount(std::string_view username) const {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT id, username, password, open_id FROM accounts WHERE username = ?");
  s.Bind(1, username);
  return ReadAccount(s);
}

std::optional<Account> OpenPlatformStore::FindVisitor(std::string_view appId, std::string_view device) const {
  std::lock_guard lock(mutex_);
  Statement s(
      db_,
      "SELECT id, username, password, open_id FROM accounts WHERE visitor = 1 AND app_id = ? AND device = ?");
  s.Bind(1, appId).Bind(2, device);
  return ReadAccount(s);
}

std::optional<Account> OpenPlatformStore::AddAccount(std::string_view username, std::string_view password,
                                                     std::string_view appId, std::string_view device,
                                                     bool visitor) {
  // One lock spans the check, the insert, the rowid read and the update, so no other thread using
  // this store can come in between.
  std::lock_guard lock(mutex_);
  {
    Statement taken(db_, "SELECT 1 FROM accounts WHERE username = ?");
    taken.Bind(1, username);
    if (taken.Step()) return std::nullopt;
  }
  Statement insert(db_,
                   "INSERT INTO accounts(username, password, open_id, app_id, device, visitor) "
                   "VALUES(?, ?, '', ?, ?, ?)");
  insert.Bind(1, username)
      .Bind(2, password)
      .Bind(3, appId)
      .Bind(4, device)
      .Bind(5, std::int64_t{visitor ? 1 : 0});
  insert.Step();
  // The open id is built from the row id, which exists only after the insert, hence the empty
  // string first and the update below: row 7 gets "oid-100007".
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  const std::string openId = "oid-" + std::to_string(100000 + id);
  Statement(db_, "UPDATE accounts SET open_id = ? WHERE id = ?").Bind(1, openId).Bind(2, id).Step();
  return Account{id, std::string(username), std::string(password), openId};
}

void OpenPlatformStore::AddSession(std::string_view token, std::int64_t accountId) {
  std::lock_guard lock(mutex_);
  // A repeated token breaks the primary key, so Step throws and the first session stays.
  Statement(db_, "INSERT INTO sessions(token, account_id) VALUES(?, ?)")
      .Bind(1, token)
      .Bind(2, accountId)
      .Step();
}

std::optional<Account> OpenPlatformStore::SessionAccount(std::string_view token) const {
  std::lock_guard lock(mutex_);
  // The inner join gives no row for an unknown token, nor for one whose account id matches no
  // account.
  Statement s(
      db_,
      "SELECT a.id, a.username, a.password, a.open_id FROM sessions s JOIN accounts a ON a.id = s.account_id "
      "WHERE s.token = ?");
  s.Bind(1, token);
  return ReadAccount(s);
}

bool OpenPlatformStore::GrantReward(std::string_view appId, std::string_view device, std::int64_t adId) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "INSERT OR IGNORE INTO rewards(app_id, device, adv_id) VALUES(?, ?, ?)");
  s.Bind(1, appId).Bind(2, device).Bind(3, adId).Step();
  // OR IGNORE skips a reward already stored without an error and changes 0 rows, so a repeat
  // returns false. The count belongs to the connection and must be read under the same lock.
  return sqlite3_changes(db_) == 1;
}

bool OpenPlatformStore::Rewarded(std::string_view appId, std::string_view device, std::int64_t adId) const {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT 1 FROM rewards WHERE app_id = ? AND device = ? AND adv_id = ?");
  s.Bind(1, appId).Bind(2, device).Bind(3, adId);
  return s.Step();
}

std::vector<std::string> OpenPlatformStore::RequestFields(std::string_view path) const {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT fields FROM platform_requests WHERE path = ? ORDER BY seq");
  s.Bind(1, path);
  std::vector<std::string> fields;
  while (s.Step()) fields.push_back(s.Text(0));
  return fields;
}

std::int64_t OpenPlatformStore::Count(std::string_view table) const {
  // A table name cannot be a bound parameter and has to be joined into the SQL text, so only these
  // four exact names get that far.
  static constexpr std::string_view kTables[] = {"platform_requests", "accounts", "sessions", "rewards"};
  bool known = false;
  for (std::string_view t : kTables) known |= t == table;
  if (!known) throw std::invalid_argument("service double: no table " + std::string(table));
  std::lock_guard lock(mutex_);
  Statement s(db_, ("SELECT COUNT(*) FROM " + std::string(table)).c_str());
  s.Step();
  return s.Int(0);
}

}  // namespace servicedouble
