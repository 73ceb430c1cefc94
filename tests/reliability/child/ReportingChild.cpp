// A stand-in for the game in the reporting reliability test: it runs the engine's frame loop with
// the game-centre reporter, as the game does, and adds records at a steady pace until the parent
// kills it (SIGKILL) or it has added its share and the service has taken them all.
//
//   gamecenter_reporting_child DATA_DIR RECORDS TIMEOUT_MS
//
// DATA_DIR holds the preference store and settings.json (the service's address); TIMEOUT_MS is
// the reporter's request timeout (short where the service stalls answers, long where it answers
// every request and only a busy machine would make one late). Each start
// moves the reporter's clock 40 seconds on, so that every restart ends the session before it
// ("close") and opens a new one ("open"). Record k (counted across starts in the preference
// "REL_NEXT") is a "login" of account "r<k>" when k is even, and a "valid" day of the account
// k - 1 when k is odd (a start skips an odd k); once the reporter has stored it, k is appended to
// DATA_DIR/intents. Exits 0 once RECORDS records exist and none is waiting; 2 after 60 s without getting
// there.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/gamecenter/PelGameCenter.h"
#include "engine/core/Application.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/Frame.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"

namespace {

using PelPlugin::PelGameCenter;

class ChildIdentity final : public PelPlugin::PelGameConfig {
 public:
  std::string AppID() const override { return "AB2F883C48205D7FD2A46B70C338A082"; }
  std::string UDID() const override { return "reliability-device"; }
  std::string PkgType() const override { return "desktop"; }
  std::string PkgVersion() const override { return "1.0"; }
  PelPlugin::Data::Json::JObjectRef DeviceInfo() const override {
    return PelPlugin::Data::Json::JObject::OptParse(R"({"os":"linux"})");
  }
};

void AppendIntent(const std::filesystem::path& file, int k) {
  const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) std::exit(3);
  const std::string line = std::to_string(k) + "\n";
  if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || fsync(fd) != 0)
    std::exit(3);
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  const std::filesystem::path dir = argv[1];
  const int records = std::atoi(argv[2]);
  const int timeoutMs = std::atoi(argv[3]);
  if (records <= 0 || timeoutMs <= 0) return 64;
  engine::Time::UseVirtualClock(true);
  engine::PlayerPrefs::OpenInDirectory(dir);
  PelPlugin::BuildSettings::UseFile(dir / "settings.json");
  PelGameCenter::RequestTimeout = std::chrono::milliseconds(timeoutMs);
  PelGameCenter::RetryFirstSeconds = 0.05f;
  PelGameCenter::RetryMaxSeconds = 0.4f;

  const int skew = engine::PlayerPrefs::GetInt("REL_SKEW", 0) + 40;
  engine::PlayerPrefs::SetInt("REL_SKEW", skew);
  PelGameCenter::Now = [skew] { return PelGameCenter::SystemNow() + skew; };
  PelGameCenter::Init(std::make_shared<ChildIdentity>());
  // A short stay in the background stamps the alive time, so the next start (40 s later by the
  // reporter's clock) closes this session.
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);
  // The current account is not kept across starts: a start goes on with a login, so that the
  // "valid" record k always belongs to the login k - 1 of the same run.
  if (const int next = engine::PlayerPrefs::GetInt("REL_NEXT", 0); next % 2 == 1) {
    engine::PlayerPrefs::SetInt("REL_NEXT", next + 1);
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int frame = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const int next = engine::PlayerPrefs::GetInt("REL_NEXT", 0);
    if (next < records && ++frame % 10 == 0) {
      // The counter moves first: a kill between the two leaves a number no record carries,
      // never two records with one number.
      engine::PlayerPrefs::SetInt("REL_NEXT", next + 1);
      if (next % 2 == 0) {
        PelGameCenter::SetAccount("r" + std::to_string(next), "name" + std::to_string(next));
      } else {
        PelGameCenter::SetTodayValid();
      }
      AppendIntent(dir / "intents", next);
    }
    if (next >= records && PelGameCenter::PendingRecords()->Count() == 0) {
      // The reporter's object goes before the engine's static state does.
      engine::SceneManager::Reset();
      engine::DestroyQueue::Flush();
      engine::PlayerPrefs::Close();
      return 0;
    }
    engine::Frame::Tick(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 2;
}
