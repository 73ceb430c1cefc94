#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the game keeps what must outlive a run: preferences, the log, downloads.
// Chosen once at start-up: the --data-dir option, else $BOMBCLEAR_DATA_DIR, else
// $XDG_DATA_HOME/bombclear, else ~/.local/share/bombclear. The directory is created if missing.
class DataDirectory {
 public:
  // Resolves and creates the directory; `commandLine` is the --data-dir value if one was given.
  // Throws std::runtime_error with a clear message when no directory can be created.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& commandLine);
  static void Set(const std::filesystem::path& dir);  // also creates it
  static const std::filesystem::path& Get();          // the directory set last (empty before)
};

}  // namespace engine
