#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The player's stored preferences: 32-bit integers, 32-bit floats and strings by key, kept in an
// SQLite database in the data directory. Every setter is its own transaction, committed in WAL mode
// with synchronous=FULL, so it is on disk when it returns: a process killed (or a machine losing
// power) at any moment keeps every completed write. A key holds one value of one type; reading it
// as another type yields the caller's default, and floats come back bit for bit. The facade is
// static because every layer of the game reads and writes the same store; Open() chooses the file
// (the app at start-up, tests per case). Nothing here throws: problems are logged. While no store
// is open, getters return their defaults and changes are dropped with an error logged.
// Main thread only.
class PlayerPrefs {
 public:
  // Opens (creating if needed) the store at `file`, closing any store opened before. A file that is
  // not a sound preferences database (garbage, damaged or truncated, another program's SQLite file)
  // is renamed to "<file>.corrupt-<date>-<time>", an error naming it is logged, and an empty store
  // starts in its place. A file that cannot be opened at all (no permission, a directory) is left
  // alone and the store stays closed.
  static void Open(const std::filesystem::path& file);
  // Opens "prefs.db" in the given data directory.
  static void OpenInDirectory(const std::filesystem::path& dataDir);
  static void Close();
  static bool IsOpen();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
};

}  // namespace engine
