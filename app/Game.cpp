#include "app/Game.h"

#include <stdexcept>

#include "board/BoardComponents.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/ScreenComponents.h"

namespace bombclear::app {

namespace {
constexpr const char* kMainScene = "Gaming";
}  // namespace

Game::Game(const Options& options) {
  dataDir_ = engine::DataDirectory::Resolve(options.dataDir);
  engine::DataDirectory::Set(dataDir_);
  engine::Log::SetFile(dataDir_ / "bombclear.log");
  engine::PlayerPrefs::OpenInDirectory(dataDir_);
  if (options.seed) engine::Random::InitState(*options.seed);

  engine::ComponentRegistry::RegisterEngineTypes();
  RegisterBoardComponents();
  RegisterScreenComponents();
  engine::TemplateLoader::Install();
  BoardServices::Set(&services_);

  engine::SceneLoader::Register(kMainScene);
  if (!engine::SceneManager::LoadScene(kMainScene) || BombClearManager::Instance == nullptr) {
    throw std::runtime_error("the main scene \"Gaming\" cannot be built (see the log)");
  }
  board_ = BombClearManager::Instance;
  engine::Frame::Tick(0);  // everything starts before the first round is set up
  board_->ReStart();
  engine::Frame::Tick(0);  // and the new cells are laid out before the first input arrives
  engine::Log::Info("bombclear: difficulty ", Defines::Difficulty(), ", ", board_->elementsArray.rows(),
                    " x ", board_->elementsArray.columns(), " cells, ", board_->NumberOfMine, " mines");
}

Game::~Game() {
  engine::SceneManager::Reset();
  BoardServices::Set(nullptr);
  engine::PlayerPrefs::Close();
  engine::Log::SetFile({});
}

}  // namespace bombclear::app
