#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/BombClearManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/ScreenServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bombclear::dialogs_test {

// The two screen stacks on a canvas with the game's templates and English text tables from the
// content directory, stored preferences in a temporary directory, no client, and a board
// controller without a grid whose run state the dialogs read and write and which ends a round at
// once (it has no grid container to zoom). Every log line is kept.
class DialogsFixture : public support::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A click, as the event system delivers it, on the button, toggle or drop-down at `path` below
  // `root` (the root itself for an empty path).
  static void Click(engine::GameObject& root, const std::string& path);
  static engine::GameObject* Find(engine::GameObject& root, const std::string& path);
  // Whole frames for `seconds` of unscaled time.
  static void Run(float seconds);

  // Lines of the log at information or error level since the case began.
  std::vector<std::string> infos, errors;

  ScreenServices services;  // what the board calls: these screens
  support::TempDir dataDir{"bombclear-dialogs"};
  BombClearManager* board = nullptr;

 private:
  static void Record(engine::Log::Level level, std::string_view line, void* self);
};

}  // namespace bombclear::dialogs_test
