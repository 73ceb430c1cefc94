#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/prefs/SqliteStatement.h"

namespace engine {

// A stored value keeps its type: reading it as another type is a miss, not a conversion.
using PrefValue = std::variant<std::int32_t, float, std::string>;

// An open, checked preferences database: one table of (key, type, value), every change its own
// committed transaction. Opening checks the file's integrity and layout; a file that fails is
// moved aside and an empty store starts in its place. Problems are logged, never thrown.
// Used from the main thread only.
class PrefsStore {
 public:
  // The store at `file`, or nullptr (with the reason logged) when no usable store can be opened.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
  ~PrefsStore();

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // nullopt when the key is absent, its row is not in our format, or the read failed (logged).
  std::optional<PrefValue> Read(const std::string& key);
  // Durable on disk when it returns true; false means the write failed and was logged.
  bool Write(const std::string& key, const PrefValue& value);
  bool Has(const std::string& key);
  void Delete(const std::string& key);
  void DeleteAll();

 private:
  using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

  explicit PrefsStore(Connection db);
  bool Prepare();
  // Logs SQLite's message for a failed operation on `key`.
  void LogFailure(const char* what, const std::string& key) const;

  // Declared before the statements so that they are finalized before the connection closes.
  Connection db_;
  SqliteStatement read_;
  SqliteStatement write_;
  SqliteStatement has_;
  SqliteStatement delete_;
  SqliteStatement deleteAll_;
};

}  // namespace engine
