#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "screens/ScreenServices.h"

namespace bombclear {
class BombClearManager;
}

namespace bombclear::app {

// One run of the game without its window: the data directory with the log and the stored
// preferences, the content readers, and the main scene "Gaming" after its first frame, in which the
// main stack's start-up ran and showed the first screen (the guide on a first game, the
// difficulty list otherwise). The app puts a window and a main loop around it; end-to-end tests
// use it as it is. Only one may exist at a time.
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

  // The board of the in-game screen, null while no round screen is shown.
  BombClearManager* board() const;
  const std::filesystem::path& dataDirectory() const { return dataDir_; }

 private:
  ScreenServices services_;
  std::filesystem::path dataDir_;
};

}  // namespace bombclear::app
