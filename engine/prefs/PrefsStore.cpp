#include "engine/prefs/PrefsStore.h"

#include <bit>
#include <chrono>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Marks the file as ours in its header ("BCPF"), so that another program's SQLite file is not
// taken for a preferences store.
constexpr std::int64_t kApplicationId = 0x42435046;

// Several copies of the game may create the store at the same moment: the table is made under the
// write lock, and by whichever copy gets there first.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);"
    "PRAGMA application_id = 1111707718;"
    "COMMIT;";
static_assert(kApplicationId == 1111707718, "the schema must write the same application id");

// The type column says how the value column holds the value. The value column has no declared
// type, so SQLite keeps exactly what was bound. A float is kept as its 32 IEEE bits in an integer:
// a REAL would turn NaN into NULL, while the bits round-trip every float exactly.
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeFloat = "float";
constexpr std::string_view kTypeString = "string";

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Garbage, a truncated file and a damaged page all surface as one of these two codes. Anything
// else (no permission, locked by another process, disk full) says nothing about the file's
// contents, so such a file is left where it is.
bool MeansNotADatabase(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class Outcome { Ready, NotAPrefsFile, Failed };

struct Check {
  Outcome outcome = Outcome::Ready;
  std::string reason;
  bool ok() const { return outcome == Outcome::Ready; }
};

Check Failure(sqlite3* db, int code, std::string_view step) {
  return {MeansNotADatabase(code) ? Outcome::NotAPrefsFile : Outcome::Failed,
          std::string(step) + ": " + sqlite3_errmsg(db)};
}

// Runs `sql` and keeps its first row's first column as text (empty when there is no row).
Check QueryText(sqlite3* db, std::string_view sql, std::string& result) {
  std::string error;
  SqliteStatement statement(db, sql, error);
  if (!statement) return Failure(db, sqlite3_errcode(db), sql);
  const int code = statement.Step();
  if (code == SQLITE_ROW) {
    result = statement.ColumnText(0);
  } else if (code != SQLITE_DONE) {
    return Failure(db, code, sql);
  }
  return {};
}

Check Execute(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Check failure = Failure(db, code, sql);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
  }
  return {};
}

// Every commit is durable when it returns: in WAL mode a commit appends to the log, and
// synchronous=FULL fsyncs the log before the commit returns. So neither a killed process nor a
// power cut loses a completed write, and an interrupted one leaves the last committed state.
//
// Changing the journal mode needs the file to itself, and SQLite answers "database is locked" at
// once, without waiting, when another copy of the game opens the same new file at that moment; the
// switch is tried again for a bounded while.
Check ConfigureDurability(sqlite3* db) {
  constexpr int kJournalModeAttempts = 100;
  constexpr auto kJournalModePause = std::chrono::milliseconds(20);
  std::string mode;
  for (int attempt = 1;; ++attempt) {
    Check check = QueryText(db, "PRAGMA journal_mode = WAL", mode);
    if (check.ok()) break;
    const int code = sqlite3_errcode(db) & 0xff;
    if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || attempt == kJournalModeAttempts) return check;
    std::this_thread::sleep_for(kJournalModePause);
  }
  if (mode != "wal") {
    // A file system without shared memory keeps the rollback journal; with synchronous=FULL that
    // is just as durable, only slower.
    Log::Info("[PlayerPrefs] journal mode ", mode, " instead of wal");
  }
  return Execute(db, "PRAGMA synchronous = FULL");
}

Check CheckIntegrity(sqlite3* db) {
  std::string verdict;
  if (Check check = QueryText(db, "PRAGMA integrity_check", verdict); !check.ok()) return check;
  if (verdict != "ok") return {Outcome::NotAPrefsFile, "integrity check: " + verdict};
  return {};
}

Check CountObjects(sqlite3* db, bool& empty) {
  std::string objects;
  Check check = QueryText(db, "SELECT count(*) FROM sqlite_master", objects);
  empty = objects == "0";
  return check;
}

// An empty file will get our table; any other file must already be a preferences store.
Check CheckSchema(sqlite3* db) {
  bool empty = false;
  if (Check check = CountObjects(db, empty); !check.ok() || empty) return check;

  std::string applicationId;
  if (Check check = QueryText(db, "PRAGMA application_id", applicationId); !check.ok()) return check;
  std::string columns;
  if (Check check = QueryText(db,
                              "SELECT group_concat(name, ',') FROM "
                              "(SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                              columns);
      !check.ok()) {
    return check;
  }
  if (applicationId != std::to_string(kApplicationId) || columns != "key,type,value") {
    return {Outcome::NotAPrefsFile, "another kind of SQLite database (application id " + applicationId +
                                        ", prefs columns \"" + columns + "\")"};
  }
  return {};
}

Check CreateSchemaIfEmpty(sqlite3* db) {
  bool empty = false;
  if (Check check = CountObjects(db, empty); !check.ok() || !empty) return check;
  return Execute(db, kCreateSchema);
}

// Opens and checks `file`; the connection is returned only when the store is ready to use.
Check TryOpen(const fs::path& file, Connection& out) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw, sqlite3_close);  // a failed open still returns a handle that must be closed
  if (code != SQLITE_OK) return {Outcome::Failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
  sqlite3_extended_result_codes(raw, 1);
  // Another running copy of the game holds the lock only for the length of one write.
  sqlite3_busy_timeout(raw, 2000);

  // Only reads until the file is known to be ours: a file that is moved aside keeps every byte.
  for (Check (*step)(sqlite3*) : {CheckIntegrity, CheckSchema, ConfigureDurability, CreateSchemaIfEmpty}) {
    if (Check check = step(raw); !check.ok()) return check;
  }
  out = std::move(db);
  return {};
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Renames `file` to "<file>.corrupt-<time>" (with a counter if that name is taken) and takes its
// log files along, so that SQLite never replays an old log into the new store.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& errorOut) {
  const std::string base = ".corrupt-" + Timestamp();
  fs::path target = WithSuffix(file, base);
  std::error_code error;
  for (int counter = 2; fs::exists(target, error); ++counter) {
    target = WithSuffix(file, base + "-" + std::to_string(counter));
  }
  fs::rename(file, target, error);
  if (error) {
    errorOut = error.message();
    return std::nullopt;
  }
  for (const char* journal : {"-wal", "-journal"}) {
    if (fs::exists(WithSuffix(file, journal), error)) {
      fs::rename(WithSuffix(file, journal), WithSuffix(target, journal), error);
    }
  }
  fs::remove(WithSuffix(file, "-shm"), error);  // only an index of the log, rebuilt on open
  return target;
}

// Resets a statement when a use of it ends, whichever way it ends.
class StatementUse {
 public:
  explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
  ~StatementUse() { statement_.Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  SqliteStatement& statement_;
};

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) {
  Connection db(nullptr, sqlite3_close);
  Check check = TryOpen(file, db);  // closes its connection unless the store is ready
  if (check.outcome == Outcome::NotAPrefsFile) {
    std::string moveError;
    const std::optional<fs::path> movedTo = MoveAside(file, moveError);
    if (!movedTo) {
      Log::Error("[PlayerPrefs] ", file.string(), " is not a usable preferences database (", check.reason,
                 ") and cannot be moved aside: ", moveError);
      return nullptr;
    }
    Log::Error("[PlayerPrefs] ", file.string(), " is not a usable preferences database (", check.reason,
               "); moved it to ", movedTo->string(), " and started an empty store");
    check = TryOpen(file, db);
  }
  if (!check.ok()) {
    Log::Error("[PlayerPrefs] cannot open ", file.string(), ": ", check.reason);
    return nullptr;
  }
  std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(db)));
  if (!store->Prepare()) return nullptr;
  return store;
}

PrefsStore::PrefsStore(Connection db) : db_(std::move(db)) {}

PrefsStore::~PrefsStore() = default;

bool PrefsStore::Prepare() {
  std::string error;
  read_ = SqliteStatement(db_.get(), "SELECT type, value FROM prefs WHERE key = ?1", error);
  write_ =
      SqliteStatement(db_.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", error);
  has_ = SqliteStatement(db_.get(), "SELECT 1 FROM prefs WHERE key = ?1", error);
  delete_ = SqliteStatement(db_.get(), "DELETE FROM prefs WHERE key = ?1", error);
  deleteAll_ = SqliteStatement(db_.get(), "DELETE FROM prefs", error);
  if (!read_ || !write_ || !has_ || !delete_ || !deleteAll_) {
    Log::Error("[PlayerPrefs] cannot prepare statements: ", error);
    return false;
  }
  return true;
}

void PrefsStore::LogFailure(const char* what, const std::string& key) const {
  Log::Error("[PlayerPrefs] cannot ", what, " \"", key, "\": ", sqlite3_errmsg(db_.get()));
}

std::optional<PrefValue> PrefsStore::Read(const std::string& key) {
  StatementUse use(read_);
  read_.Bind(1, key);
  const int code = read_.Step();
  if (code == SQLITE_DONE) return std::nullopt;
  if (code != SQLITE_ROW) {
    LogFailure("read", key);
    return std::nullopt;
  }
  // A row in any other form than the one Write makes reads as absent.
  const std::string type = read_.ColumnText(0);
  const int storage = read_.ColumnType(1);
  if (type == kTypeString && storage == SQLITE_TEXT) return read_.ColumnText(1);
  if (storage != SQLITE_INTEGER) return std::nullopt;
  const std::int64_t value = read_.ColumnInt(1);
  if (type == kTypeInt && value >= std::numeric_limits<std::int32_t>::min() &&
      value <= std::numeric_limits<std::int32_t>::max()) {
    return static_cast<std::int32_t>(value);
  }
  if (type == kTypeFloat && value >= 0 && value <= std::numeric_limits<std::uint32_t>::max()) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(value));
  }
  return std::nullopt;
}

bool PrefsStore::Write(const std::string& key, const PrefValue& value) {
  StatementUse use(write_);
  write_.Bind(1, key);
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    write_.Bind(2, kTypeInt);
    write_.Bind(3, std::int64_t{*number});
  } else if (const auto* real = std::get_if<float>(&value)) {
    write_.Bind(2, kTypeFloat);
    write_.Bind(3, std::int64_t{std::bit_cast<std::uint32_t>(*real)});
  } else {
    write_.Bind(2, kTypeString);
    write_.Bind(3, std::get<std::string>(value));
  }
  if (write_.Step() != SQLITE_DONE) {
    LogFailure("write", key);
    return false;
  }
  return true;
}

bool PrefsStore::Has(const std::string& key) {
  StatementUse use(has_);
  has_.Bind(1, key);
  const int code = has_.Step();
  if (code != SQLITE_ROW && code != SQLITE_DONE) LogFailure("look up", key);
  return code == SQLITE_ROW;
}

void PrefsStore::Delete(const std::string& key) {
  StatementUse use(delete_);
  delete_.Bind(1, key);
  if (delete_.Step() != SQLITE_DONE) LogFailure("delete", key);
}

void PrefsStore::DeleteAll() {
  StatementUse use(deleteAll_);
  if (deleteAll_.Step() != SQLITE_DONE) {
    Log::Error("[PlayerPrefs] cannot delete all keys: ", sqlite3_errmsg(db_.get()));
  }
}

}  // namespace engine
