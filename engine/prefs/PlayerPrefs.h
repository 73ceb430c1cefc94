#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The player's stored preferences: 32-bit integers, 32-bit floats and strings by key, kept in an
// SQLite database in the data directory. Every setter is durable when it returns, so a process
// killed at any moment keeps every completed write. A key holds one value of one type; reading it
// as another type yields the caller's default. The facade is static because every layer of the game
// reads and writes the same store; Open() chooses the file (the app at start-up, tests per case).
class PlayerPrefs {
 public:
  // Opens (creating if needed) the store at `file`, closing any store opened before. A file that is
  // not a readable preferences database is moved aside (an error is logged naming the new name) and
  // an empty store is started in its place.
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
