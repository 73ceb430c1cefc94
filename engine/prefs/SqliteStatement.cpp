/*
 * Wraps a SQLite prepared statement as a move-only owner whose handle passes through bind, step,
 * column reads and reset, with SQLite's own result codes handed back from stepping.
 */
#include "engine/prefs/SqliteStatement.h"

#include <utility>

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, std::string& errorOut) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    // Copied before the finalize, since later calls on the connection may overwrite SQLite's
    // message buffer.
    errorOut = sqlite3_errmsg(db);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

// The source is left null, and finalizing null does nothing, so just one object releases the
// handle.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

void SqliteStatement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT: SQLite copies the bytes, so the caller's string may go away before Step().
  sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::Step() {
  return sqlite3_step(stmt_);
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // A reset alone keeps the old bindings; once cleared, a parameter not bound again reads as NULL.
  sqlite3_clear_bindings(stmt_);
}

// Columns count from 0, unlike parameters. Ask before ColumnText, whose conversion can make the
// reported type undefined.
int SqliteStatement::ColumnType(int column) const {
  return sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);  // after column_text, as SQLite requires
  // SQL NULL and empty text both come back as an empty string; ColumnType tells them apart.
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

}  // namespace engine
