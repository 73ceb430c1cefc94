/*
 * Brings the engine up for one run and takes it down again. Most of what is set here is global to
 * the process, so the constructor works in order of need: data directory, log and preferences,
 * then the random seed, component types and board services, and last the scene built from them.
 * The destructor starts with the scene and then releases what it stood on.
 */
#include "app/Game.h"

#include <stdexcept>

#include "board/BoardComponents.h"
#include "board/BombClearManager.h"
#include "board/Defines.h"
#include "client/ClientComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/ModMenu.h"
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
  // Seeded ahead of the scene, so that random draws during its start-up repeat too.
  if (options.seed) engine::Random::InitState(*options.seed);

  engine::ComponentRegistry::RegisterEngineTypes();
  RegisterBoardComponents();
  RegisterScreenComponents();
  PelPlugin::RegisterClientComponents();
  engine::TemplateLoader::Install();
  BoardServices::Set(&services_);

  engine::SceneLoader::Register(kMainScene);
  // A load that reports success but leaves no ModMenu counts as a failure as well.
  if (!engine::SceneManager::LoadScene(kMainScene) || !ModMenu::Ins) {
    throw std::runtime_error("the main scene \"Gaming\" cannot be built (see the log)");
  }
  engine::Frame::Tick(0);  // the start steps: the main stack's start-up shows the first screen
  engine::Frame::Tick(0);  // and that screen is laid out before the first input arrives
}

BombClearManager* Game::board() const {
  return BombClearManager::Instance;
}

Game::~Game() {
  // The scene goes first, while its components can still reach the services and preferences. The
  // services pointer is cleared next, as it points into this object.
  engine::SceneManager::Reset();
  BoardServices::Set(nullptr);
  engine::PlayerPrefs::Close();
  engine::Log::SetFile({});
}

}  // namespace bombclear::app
