#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/GameServices.h"

namespace bombclear {
class BombClearManager;
}

namespace bombclear::app {

// One run of the game without its window: the data directory with the log and the stored
// preferences, the content readers, and the main scene "Gaming" with the board of the stored
// difficulty set up. The app puts a window and a main loop around it; end-to-end tests use it as
// it is. Only one may exist at a time.
class Game {
 public:
  struct Options {
    std::optional<std::filesystem::path> dataDir;
    std::optional<uint64_t> seed;
  };

  // Throws std::runtime_error when the data directory cannot be made or the scene cannot be read.
  explicit Game(const Options& options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  BombClearManager& board() const { return *board_; }
  const std::filesystem::path& dataDirectory() const { return dataDir_; }

 private:
  GameServices services_;
  std::filesystem::path dataDir_;
  BombClearManager* board_ = nullptr;
};

}  // namespace bombclear::app
