/*
 * Keeps in one SQLite file what the service double receives and the settings that shape its
 * answers, so that tests can prepare and inspect both. The id that AddRequest returns ties the
 * records of a report to their request. Each record goes into a raw log and, keyed by its exact
 * text, into a table of distinct records. The methods that read or write rows share one connection
 * and hold mutex_ while they use it, so calls from several threads take turns. Statements that
 * fail surface as std::runtime_error.
 */
#include "tools/service-double/DoubleStore.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace servicedouble {
namespace {

// A prepared statement that finalises itself.
class Statement {
 public:
  // If preparing fails, SQLite leaves the handle null, so throwing here leaks nothing even though
  // the destructor will not run.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("service double: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameter numbers start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the view need
  // not outlive the call, and returning *this allows chaining.
  Statement& Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // One call advances the statement by one step. For a SELECT, true means a row is ready to read;
  // an INSERT is carried out by a single call, which returns false.
  bool Row() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("service double: ") + sqlite3_errstr(rc));
    return false;
  }
  std::string Text(int column) const {
    // A NULL column reads as an empty string. The byte count is asked for after the text, as
    // SQLite advises, and keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The SELECT must list its columns in the order type, sid, time, uid, name, body, because they are
// read by position.
std::vector<ReceivedRecord> ReadRecords(sqlite3* db, const char* sql) {
  Statement select(db, sql);
  std::vector<ReceivedRecord> out;
  while (select.Row()) {
    out.push_back(
        {select.Text(0), select.Text(1), select.Int(2), select.Text(3), select.Text(4), select.Text(5)});
  }
  return out;
}

}  // namespace

DoubleStore::DoubleStore(const std::filesystem::path& file) {
  if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open can hand back a handle even when it fails, so the message is copied out before
    // the handle is closed.
    const std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("service double: cannot open " + file.string() + ": " + error);
  }
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=FULL");
  Exec(R"(CREATE TABLE IF NOT EXISTS requests(id INTEGER PRIMARY KEY, received_at INTEGER, path TEXT,
            action TEXT, params TEXT, fault TEXT);
          CREATE TABLE IF NOT EXISTS report_records(id INTEGER PRIMARY KEY, request_id INTEGER, type TEXT,
            sid TEXT, time INTEGER, uid TEXT, name TEXT, body TEXT);
          CREATE TABLE IF NOT EXISTS records(body TEXT PRIMARY KEY, type TEXT, sid TEXT, time INTEGER,
            uid TEXT, name TEXT, first_request INTEGER, seq INTEGER);
          CREATE TABLE IF NOT EXISTS heartbeats(id INTEGER PRIMARY KEY, session_id TEXT, received_at INTEGER);
          CREATE TABLE IF NOT EXISTS orders(order_id TEXT PRIMARY KEY, item_id INTEGER, count INTEGER,
            pay_type TEXT, app_id TEXT, udid TEXT, uid TEXT, created_at INTEGER);
          CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT);)");
}

DoubleStore::~DoubleStore() {
  sqlite3_close(db_);
}

// Takes no lock itself, because AddRecord calls it while already holding mutex_.
void DoubleStore::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("service double: " + message);
  }
}

std::int64_t DoubleStore::AddRequest(std::string_view path, std::string_view action, std::string_view params,
                                     std::string_view fault) {
  std::lock_guard lock(mutex_);
  Statement insert(db_, "INSERT INTO requests(received_at, path, action, params, fault) VALUES(?,?,?,?,?)");
  insert.Bind(1, NowSeconds()).Bind(2, path).Bind(3, action).Bind(4, params).Bind(5, fault).Row();
  // The row id belongs to the connection's latest insert, so it has to be read under the same
  // lock.
  return sqlite3_last_insert_rowid(db_);
}

// Returns true when the body was new. Both inserts sit in one transaction, so a failure cannot
// leave a record in the raw log that is missing from the distinct table.
bool DoubleStore::AddRecord(std::int64_t requestId, const ReceivedRecord& record) {
  std::lock_guard lock(mutex_);
  // The write lock is taken up front and outside the try block: if this fails, no transaction
  // exists to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    Statement raw(
        db_,
        "INSERT INTO report_records(request_id, type, sid, time, uid, name, body) VALUES(?,?,?,?,?,?,?)");
    raw.Bind(1, requestId).Bind(2, record.type).Bind(3, record.sid).Bind(4, record.time);
    raw.Bind(5, record.uid).Bind(6, record.name).Bind(7, record.body).Row();
    // The row count before the insert becomes seq, so the first distinct record gets 0 and the
    // next 1. A repeated body is ignored, which leaves the change count at 0 and `fresh` false.
    Statement distinct(db_,
                       "INSERT OR IGNORE INTO records(body, type, sid, time, uid, name, first_request, seq) "
                       "VALUES(?,?,?,?,?,?,?,(SELECT COUNT(*) FROM records))");
    distinct.Bind(1, record.body).Bind(2, record.type).Bind(3, record.sid).Bind(4, record.time);
    distinct.Bind(5, record.uid).Bind(6, record.name).Bind(7, requestId).Row();
    const bool fresh = sqlite3_changes(db_) > 0;
    Exec("COMMIT");
    return fresh;
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
}

void DoubleStore::AddHeartbeat(std::string_view sessionId) {
  std::lock_guard lock(mutex_);
  Statement insert(db_, "INSERT INTO heartbeats(session_id, received_at) VALUES(?,?)");
  insert.Bind(1, sessionId).Bind(2, NowSeconds()).Row();
}

void DoubleStore::AddOrder(std::string_view orderId, std::int64_t itemId, std::int64_t count,
                           std::string_view payType, std::string_view appId, std::string_view udid,
                           std::string_view uid) {
  std::lock_guard lock(mutex_);
  Statement insert(db_,
                   "INSERT INTO orders(order_id, item_id, count, pay_type, app_id, udid, uid, created_at) "
                   "VALUES(?,?,?,?,?,?,?,?)");
  insert.Bind(1, orderId).Bind(2, itemId).Bind(3, count).Bind(4, payType).Bind(5, appId).Bind(6, udid);
  insert.Bind(7, uid).Bind(8, NowSeconds()).Row();
}

void DoubleStore::SetSetting(std::string_view key, std::string_view jsonText) {
  std::lock_guard lock(mutex_);
  Statement upsert(
      db_,
      "INSERT INTO settings(key, value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET value=excluded.value");
  upsert.Bind(1, key).Bind(2, jsonText).Row();
}

std::optional<std::string> DoubleStore::Setting(std::string_view key) const {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT value FROM settings WHERE key=?");
  select.Bind(1, key);
  if (!select.Row()) return std::nullopt;
  return select.Text(0);
}

std::vector<ReceivedRecord> DoubleStore::ReceivedRecords() const {
  std::lock_guard lock(mutex_);
  return ReadRecords(db_, "SELECT type, sid, time, uid, name, body FROM report_records ORDER BY id");
}

std::vector<ReceivedRecord> DoubleStore::DistinctRecords() const {
  std::lock_guard lock(mutex_);
  return ReadRecords(db_, "SELECT type, sid, time, uid, name, body FROM records ORDER BY seq");
}

// A table name cannot be bound as a parameter, so it is checked against the fixed list before it
// goes into the SQL text.
std::int64_t DoubleStore::Count(std::string_view table) const {
  static constexpr std::string_view kTables[] = {"requests",   "report_records", "records",
                                                 "heartbeats", "orders",         "settings"};
  bool known = false;
  for (std::string_view name : kTables) known = known || name == table;
  if (!known) throw std::invalid_argument("service double: no table " + std::string(table));
  std::lock_guard lock(mutex_);
  Statement count(db_, ("SELECT COUNT(*) FROM " + std::string(table)).c_str());
  count.Row();
  return count.Int(0);
}

std::int64_t DoubleStore::RequestsWithFault(std::string_view action, std::string_view fault) const {
  std::lock_guard lock(mutex_);
  Statement count(db_, "SELECT COUNT(*) FROM requests WHERE action=? AND fault=?");
  count.Bind(1, action).Bind(2, fault).Row();
  return count.Int(0);
}

// Counts requests that repeat a record of an earlier one. If request 1 sends a and b, request 2
// sends b and request 3 sends c, the result is 1. A body repeated within one request does not
// count.
std::int64_t DoubleStore::RequestsRepeatingRecords() const {
  std::lock_guard lock(mutex_);
  Statement count(db_,
                  "SELECT COUNT(DISTINCT r.request_id) FROM report_records r WHERE EXISTS "
                  "(SELECT 1 FROM report_records e WHERE e.body = r.body AND e.request_id < r.request_id)");
  count.Row();
  return count.Int(0);
}

std::vector<std::string> DoubleStore::RequestParams(std::string_view action) const {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT params FROM requests WHERE action=? ORDER BY id");
  select.Bind(1, action);
  std::vector<std::string> out;
  while (select.Row()) out.push_back(select.Text(0));
  return out;
}

// Narrows the overload above to requests logged with this fault, again oldest first.
std::vector<std::string> DoubleStore::RequestParams(std::string_view action, std::string_view fault) const {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT params FROM requests WHERE action=? AND fault=? ORDER BY id");
  select.Bind(1, action).Bind(2, fault);
  std::vector<std::string> out;
  while (select.Row()) out.push_back(select.Text(0));
  return out;
}

}  // namespace servicedouble
