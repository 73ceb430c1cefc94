/*
 * Drives the game and the service double as separate processes and looks at them from outside,
 * through files. Settings and scripts go in before a start; the preferences database and the log
 * are read back, often while the game still writes them, which is why tests poll through
 * WaitUntil. SetUp has to run first, because the settings need the address the double listens on.
 * StartGame takes the data directory, settings path and environment as they stand at the call, so
 * changes made later reach only the next start.
 */
#include "tests/e2e/ProgramFixture.h"

#include <signal.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/FileText.h"

namespace bombclear::e2e {

void ProgramFixture::SetUp() {
  services = std::make_unique<support::ServiceDoubleProcess>(BOMBCLEAR_SERVICE_DOUBLE, peers / "double.db",
                                                             peers / "double-stderr.txt");
  // A failed ASSERT leaves only this function, so a derived SetUp has to check HasFatalFailure
  // before it goes on.
  ASSERT_TRUE(services->started()) << "the service double did not say where it listens";
  received = std::make_unique<servicedouble::DoubleStore>(peers / "double.db");
  WriteSettings();
}

void ProgramFixture::WriteSettings(
    const std::function<void(const PelPlugin::Data::Json::JObjectRef&)>& adjust) {
  WriteSettingsForDouble(settingsFile, services->baseUrl(),
                         [&adjust](const PelPlugin::Data::Json::JObjectRef& s) {
                           s["DesktopPlugin"]->AsObject()->Add("VideoReady", false);
                           if (adjust) adjust(s);
                         });
}

std::unique_ptr<support::ChildProcess> ProgramFixture::StartGame(const std::optional<std::string>& script,
                                                                 const std::vector<std::string>& extraArgs) {
  std::vector<std::string> args{BOMBCLEAR_PROGRAM, "--headless",     "--seed",     "7",
                                "--data-dir",      dataDir.string(), "--settings", settingsFile.string()};
  if (script) {
    const auto file = dir / ("script-" + std::to_string(++scripts) + ".txt");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(file) << *script;
    args.insert(args.end(), {"--script", file.string()});
  } else {
    // Far more frames than any test waits for: it runs until it is ended.
    args.insert(args.end(), {"--frames", "2000000000"});
  }
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return std::make_unique<support::ChildProcess>(
      args, support::ChildProcess::Options{.environment = environment, .errorFile = dir / "game-stderr.txt"});
}

int ProgramFixture::EndGame(support::ChildProcess& game) {
  game.Signal(SIGTERM);
  return game.Wait(kHangLimit).value_or(-1);
}

std::optional<std::string> ProgramFixture::Stored(const std::string& key) const {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  const auto file = dataDir / "prefs.db";
  // A test may poll before the game has made its database; that counts as an absent key.
  if (std::filesystem::exists(file) &&
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // A lock held by the running game is waited out for up to 10 seconds; otherwise a busy
    // database would look like a missing key.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key=?", -1, &select, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      // The text belongs to the statement, so it is copied before the finalize.
      if (sqlite3_step(select) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    }
    sqlite3_finalize(select);
  }
  // Closing comes after the finalize, since an open statement would keep the connection open; a
  // null handle is accepted.
  sqlite3_close(db);
  return value;
}

void ProgramFixture::Store(const std::function<void()>& writes) const {
  std::filesystem::create_directories(dataDir);
  engine::PlayerPrefs::OpenInDirectory(dataDir);
  writes();
  engine::PlayerPrefs::Close();
}

std::string ProgramFixture::GameLog() const {
  return support::ReadFile(dataDir / "bombclear.log");
}

std::vector<std::string> ProgramFixture::LogLines(const std::string& prefix) const {
  std::ifstream in(dataDir / "bombclear.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // "<date> <time> [I] <text>"
    const size_t text = line.find("] ");
    // The first "] " ends the level, so a tag in the text stays: "[I] [A] x" with the prefix "[A]
    // " gives "x".
    if (text != std::string::npos && line.compare(text + 2, prefix.size(), prefix) == 0)
      lines.push_back(line.substr(text + 2 + prefix.size()));
  }
  return lines;
}

bool ProgramFixture::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // One last check, for a condition that came true during the final sleep.
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace bombclear::e2e
