#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "board/BombClearManager.h"
#include "board/Element.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "foundation/json/JObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace bombclear::e2e {

// The build's own settings with every web service (game centre, open platform, user centre) at the
// service double's `baseUrl`, written to `file` for BuildSettings::UseFile or the program's
// --settings; `adjust` changes more of them before they are written. Returns `file`.
std::filesystem::path WriteSettingsForDouble(
    const std::filesystem::path& file, const std::string& baseUrl,
    const std::function<void(const PelPlugin::Data::Json::JObjectRef& settings)>& adjust = {});

// The real game in a headless window: its start-up, its main scene from the content directory,
// its event system, driven by automation scripts through the input path a player's fingers take.
// Unless a case says otherwise, the player has been through the guide before and has just chosen
// the first level on the difficulty list.
class GameFixture : public support::EngineFixture {
 protected:
  // Cleared by cases that start from the game's first screen.
  bool enterFirstLevel = true;

  void SetUp() override;
  void TearDown() override;

  // Plays the script to its end (a safety cap of game time stops a script that never ends).
  void Play(const std::string& script);
  // Where a cell is in window pixels from the top-left, as scripts and screenshots count.
  engine::Vector2 CellPoint(int x, int y) const;
  // Where the centre of a UI object is, the same way; "X Y" of it for scripts.
  static engine::Vector2 PointOf(const engine::GameObject& object);
  static std::string AtObject(const engine::GameObject& object);
  // The object at `path` below the shown instance of a screen's root ("Levels/Easy").
  static engine::GameObject* Find(const engine::Component* screen, const std::string& path);
  std::string At(int x, int y) const;  // "X Y" of the cell's centre, for scripts
  // The frame as drawn now.
  std::shared_ptr<engine::Texture2D> Frame();
  // Replaces this round's random mines with these (the round must not have started).
  void PlaceMines(const std::vector<std::pair<int, int>>& mines);

  BombClearManager& board() { return *game->board(); }
  Element& Cell(int x, int y) { return *board().elementsArray(x, y); }

  support::TempDir dataDir{"bombclear-e2e"};
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<app::Game> game;
};

}  // namespace bombclear::e2e
