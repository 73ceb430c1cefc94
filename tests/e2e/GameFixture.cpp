/*
 * Runs the whole game inside a test and turns cells and UI objects into tap positions. SetUp
 * prepares static state, window and saved preferences before building the game, then taps through
 * to a board if the case wants one. Input goes through Play, which parses a script and runs the
 * main loop until it ends, while the point helpers supply the coordinates written into those
 * scripts.
 */
#include "tests/e2e/GameFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "board/Defines.h"
#include "client/gamecenter/PelGameCenter.h"
#include "engine/assets/Resources.h"
#include "engine/automation/ScriptPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MainLoop.h"
#include "engine/ui/Canvas.h"
#include "foundation/storage/BuildSettings.h"
#include "screens/DifficultyBoard.h"
#include "tests/support/FileText.h"

namespace bombclear::e2e {

std::filesystem::path WriteSettingsForDouble(
    const std::filesystem::path& file, const std::string& baseUrl,
    const std::function<void(const PelPlugin::Data::Json::JObjectRef& settings)>& adjust) {
  using PelPlugin::Data::Json::JObject;
  // The build's own file, whichever one the settings are read from now: its keys enciphered the
  // packaged configuration.
  const auto own = engine::Resources::ContentDirectory() / "Settings" /
                   (std::string(PelPlugin::BuildSettings::BuildName()) + ".json");
  const auto settings = JObject::Parse(support::ReadFile(own));
  for (const char* service : {"GameCenter", "OpenPlatform", "UserCenter"})
    settings["Services"]->AsObject()->Add(service, baseUrl);
  // Runs after the service addresses are set, so it can override them; an empty function is
  // skipped.
  if (adjust) adjust(settings);
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(file) << settings->ToString();
  return file;
}

void GameFixture::SetUp() {
  EngineFixture::SetUp();
  // The game centre's queue and session are static, as in a real process: each case starts as a
  // new process would, whatever the cases before it reported.
  PelPlugin::PelGameCenter::ResetProcessState();
  // SDL reads this when audio starts, so it comes before the window and the game; the final 1
  // replaces a value already in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Log::SetQuiet(true);
  std::string error;
  window = engine::Window::Open({.width = 540, .height = 960, .headless = true}, &error);
  ASSERT_NE(window, nullptr) << error;
  // The preferences are written and closed before the game is built on the same directory, so it
  // starts up with them already there.
  if (enterFirstLevel) {
    engine::PlayerPrefs::OpenInDirectory(dataDir.Path());
    Defines::SetFirstGame(false);
    Defines::SetCompleteDiff(1);
    Defines::SetCurDifficulty(2);
    engine::PlayerPrefs::Close();
  }
  game = std::make_unique<app::Game>(app::Game::Options{.dataDir = dataDir.Path(), .seed = 7});
  Play("wait 0.1");  // the layout settles
  if (!enterFirstLevel) return;
  ASSERT_TRUE(DifficultyBoard::Ins);
  Play("tap " + AtObject(*Find(DifficultyBoard::Ins.get(), "Levels/Easy")) + "\nwait 0.1");
  ASSERT_NE(game->board(), nullptr);
}

void GameFixture::TearDown() {
  // The game goes before the window it was started with. After a failed SetUp either pointer may
  // still be null, which reset accepts.
  game.reset();
  PelPlugin::PelGameCenter::ResetProcessState();
  window.reset();
  engine::Log::SetQuiet(false);
  EngineFixture::TearDown();
}

// A failed ASSERT here returns from Play alone; the calling test carries on.
void GameFixture::Play(const std::string& text) {
  std::string error;
  auto script = engine::Script::Parse(text, error);
  ASSERT_TRUE(script) << error;
  engine::ScriptPlayer player(
      std::move(*script), [] { return static_cast<float>(engine::Screen::height()); }, engine::Input::Feed,
      [this](const std::string& file) { return window->renderer().SaveScreenshot(file); });
  engine::MainLoop::Options loop;
  // At most 3600 frames, a minute of game time at 60 frames a second.
  loop.frames = 60 * 60;
  loop.beforeFrame = [&player](float seconds) { player.Advance(seconds); };
  loop.done = [&player] { return player.finished(); };
  engine::MainLoop::Run(*window, loop);
  // A script that makes the game quit ends there.
  ASSERT_TRUE(player.finished() || engine::Application::quitRequested()) << "script did not finish: " << text;
  EXPECT_EQ(player.error(), "");
}

engine::Vector2 GameFixture::CellPoint(int x, int y) const {
  return PointOf(game->board()->elementsArray(x, y)->gameObject());
}

// The object needs a canvas in its children, on itself or above it, searched in that order.
engine::Vector2 GameFixture::PointOf(const engine::GameObject& object) {
  const engine::Transform& t = object.transform();
  const engine::Rect r = t.rect();
  // The rect is in local space: x = -50 with width 100 gives a centre of 0.
  const engine::Vector2 world = t.LocalToWorld().Apply({r.x + r.width / 2, r.y + r.height / 2});
  const engine::Canvas* canvas = object.GetComponentInChildren<engine::Canvas>();
  for (const engine::GameObject* o = &object; canvas == nullptr && o != nullptr; o = o->parent()) {
    canvas = o->GetComponent<engine::Canvas>();
  }
  const engine::Vector2 screen = canvas->rootCanvas()->WorldToScreen(world);
  // Flips y to count from the top: in a window 960 high, 460 from the bottom becomes 500.
  return {screen.x, static_cast<float>(engine::Screen::height()) - screen.y};
}

std::string GameFixture::AtObject(const engine::GameObject& object) {
  const engine::Vector2 p = PointOf(object);
  std::ostringstream text;
  text << p.x << " " << p.y;
  return text.str();
}

// A null screen or an unknown path records a non-fatal failure and still returns null.
engine::GameObject* GameFixture::Find(const engine::Component* screen, const std::string& path) {
  engine::GameObject* found = screen != nullptr ? screen->gameObject().Find(path) : nullptr;
  EXPECT_NE(found, nullptr) << "no object " << path;
  return found;
}

std::string GameFixture::At(int x, int y) const {
  const engine::Vector2 p = CellPoint(x, y);
  std::ostringstream text;
  text << p.x << " " << p.y;
  return text.str();
}

std::shared_ptr<engine::Texture2D> GameFixture::Frame() {
  std::string error;
  auto frame = window->renderer().ReadFrame(&error);
  EXPECT_NE(frame, nullptr) << error;
  return frame;
}

// Each pair is (row, column). Old mines are cleared first, so a cell in both layouts ends as a
// mine.
void GameFixture::PlaceMines(const std::vector<std::pair<int, int>>& mines) {
  board().isLoadBomb = true;
  for (int x = 0; x < board().row; ++x) {
    for (int y = 0; y < board().column; ++y) {
      if (Cell(x, y).elementTag == ElementTag::Bomb) Cell(x, y).elementTag = ElementTag::NotBomb;
    }
  }
  for (auto [x, y] : mines) Cell(x, y).elementTag = ElementTag::Bomb;
}

}  // namespace bombclear::e2e
