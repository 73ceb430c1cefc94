#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One prepared statement, finalized on destruction. Parameters are always bound, never spliced
// into the SQL text, so keys and values may hold any characters. A use is: Bind the parameters,
// Step() while it returns SQLITE_ROW (reading the columns), then Reset().
class SqliteStatement {
 public:
  SqliteStatement() = default;
  // Prepares `sql`; on failure the statement stays empty and `errorOut` gets SQLite's message.
  SqliteStatement(sqlite3* db, std::string_view sql, std::string& errorOut);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }

  // Parameters count from 1, as in SQLite.
  void Bind(int index, std::string_view text);
  void Bind(int index, std::int64_t value);

  int Step();  // an SQLite result code: SQLITE_ROW, SQLITE_DONE or an error
  // Clears the bindings and makes the statement ready for its next use.
  void Reset();

  int ColumnType(int column) const;
  std::int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;  // length-aware: embedded NULs survive

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
