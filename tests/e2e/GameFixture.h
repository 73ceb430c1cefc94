#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "board/BombClearManager.h"
#include "board/Element.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bombclear::e2e {

// The real game in a headless window: its start-up, its main scene from the content directory,
// its event system, driven by automation scripts through the input path a player's fingers take.
class GameFixture : public support::EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Plays the script to its end (a safety cap of game time stops a script that never ends).
  void Play(const std::string& script);
  // Where a cell is in window pixels from the top-left, as scripts and screenshots count.
  engine::Vector2 CellPoint(int x, int y) const;
  std::string At(int x, int y) const;  // "X Y" of the cell's centre, for scripts
  // The frame as drawn now.
  std::shared_ptr<engine::Texture2D> Frame();
  // Replaces this round's random mines with these (the round must not have started).
  void PlaceMines(const std::vector<std::pair<int, int>>& mines);

  BombClearManager& board() { return game->board(); }
  Element& Cell(int x, int y) { return *board().elementsArray(x, y); }

  support::TempDir dataDir{"bombclear-e2e"};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<app::Game> game;
};

}  // namespace bombclear::e2e
