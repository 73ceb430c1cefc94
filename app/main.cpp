// bombclear: the game. Until its screens exist it sets the board of the stored difficulty up in a
// headless scene, runs the requested frames and says what it built.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessServices.h"
#include "board/BoardComponents.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "board/GridPool.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/GridLayoutGroup.h"

namespace {

using bombclear::BombClearManager;
using engine::GameObject;

// The board's part of the main scene: the cell pool, and the controller with its grid container
// inside the scroll content, at the design width.
BombClearManager* BuildBoardScene() {
  GameObject::Create("GridPool")->AddComponent<bombclear::GridPool>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->transform().SetSizeDelta({1080, 1920});
  GameObject* content = GameObject::Create("Content", canvas);
  content->transform().SetSizeDelta({1000, 1400});
  GameObject* grid = GameObject::Create("Grid", content);
  grid->transform().SetSizeDelta({1000, 100});
  grid->AddComponent<engine::GridLayoutGroup>();
  auto* board = GameObject::Create("BombClearManager")->AddComponent<BombClearManager>();
  board->parent = &grid->transform();
  board->contentTransform = &content->transform();
  return board;
}

int Run(const bombclear::app::CommandLine& line) {
  const auto dataDir = engine::DataDirectory::Resolve(line.dataDir);
  engine::DataDirectory::Set(dataDir);
  engine::Log::SetFile(dataDir / "bombclear.log");
  engine::PlayerPrefs::OpenInDirectory(dataDir);
  if (line.seed) engine::Random::InitState(*line.seed);
  engine::TemplateLoader::Install();
  bombclear::RegisterBoardComponents();
  bombclear::app::HeadlessServices services;
  bombclear::BoardServices::Set(&services);

  BombClearManager* board = BuildBoardScene();
  engine::Frame::Tick(0);
  board->ReStart();
  const int frames = line.frames.value_or(1);
  for (int i = 0; i < frames; ++i) engine::Frame::Tick(1.0f / 60);

  std::printf("bombclear: difficulty %d, a board of %d rows x %d columns with %d mines, set up headless in %s\n",
              bombclear::Defines::Difficulty(), board->elementsArray.rows(), board->elementsArray.columns(),
              board->NumberOfMine, dataDir.c_str());
  std::printf("bombclear: there is no window yet; the screens come in a later release\n");

  engine::SceneManager::Reset();
  bombclear::BoardServices::Set(nullptr);
  engine::PlayerPrefs::Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto line = bombclear::app::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "bombclear: %s\n%s", error.c_str(), bombclear::app::CommandLine::Usage());
    return 2;
  }
  if (line->help) {
    std::fputs(bombclear::app::CommandLine::Usage(), stdout);
    return 0;
  }
  if (line->script || line->screenshot) {
    std::fprintf(stderr, "bombclear: --script and --screenshot need the game window, which this build does not have yet\n");
    return 2;
  }
  try {
    return Run(*line);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bombclear: %s\n", e.what());
    return 1;
  }
}
