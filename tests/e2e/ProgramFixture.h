#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JObject.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServiceDoubleProcess.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/DoubleStore.h"

namespace bombclear::e2e {

// The game's program (build/app/bombclear) and the service double's program, each a process of its
// own, as a developer plays against the double: the game runs headless on a data directory of the
// test's, with build settings that name the double (--settings), and is ended by a signal. The
// test reads what the double stored from its database and what the game keeps from its stored
// preferences and its log.
class ProgramFixture : public ::testing::Test {
 protected:
  // A limit for what takes well under a second on an idle machine: it only stops a test that hangs.
  static constexpr std::chrono::seconds kHangLimit{60};

  void SetUp() override;

  // Writes the settings the game is started with: the build's own, every service at the double,
  // no rewarded video (a dug mine ends the round at once); `adjust` changes more.
  void WriteSettings(const std::function<void(const PelPlugin::Data::Json::JObjectRef&)>& adjust = {});
  // Starts the game on `dataDir` with the seed 7 and `environment` added to the test's, playing
  // `script` when given, else running until it is ended; `extraArgs` follow.
  std::unique_ptr<support::ChildProcess> StartGame(const std::optional<std::string>& script = std::nullopt,
                                                   const std::vector<std::string>& extraArgs = {});
  // SIGTERM, and its end (a player closing the window); -1 when it did not end.
  static int EndGame(support::ChildProcess& game);

  // A stored preference of the game as it is now (the game may be running); nothing when absent.
  std::optional<std::string> Stored(const std::string& key) const;
  // Stores values while the game is not running.
  void Store(const std::function<void()>& writes) const;
  // The game's log, every run's, for a failure's message.
  std::string GameLog() const;
  // The lines of the game's log (every run's) that start with `prefix`, without it.
  std::vector<std::string> LogLines(const std::string& prefix) const;

  // Checks `done` every few milliseconds until it holds or `limit` has passed; its last answer.
  static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kHangLimit);

  // What the game writes (checked for secrets in the clear), and what its peers keep.
  support::TempDir dir{"bombclear-program"};
  support::TempDir peers{"bombclear-program-peers", support::TempDir::Contents::Peers};
  std::filesystem::path dataDir = dir / "data";
  std::filesystem::path settingsFile = dir / "settings.json";
  std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy"};
  std::unique_ptr<support::ServiceDoubleProcess> services;
  std::unique_ptr<servicedouble::DoubleStore> received;  // the double's database, read alongside it
  int scripts = 0;
};

}  // namespace bombclear::e2e
