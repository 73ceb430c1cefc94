// The update run of the update durability tests, in a process of its own: it checks for an update,
// downloads what it is offered and ends when the chain passes or fails.
//
//   update_child DATA_DIR SETTINGS_FILE CHECK_URL VERSION_CODE REPORT_FD
//
// After each file's download has finished it writes one byte to REPORT_FD (unless REPORT_FD is -1).
// Exits 0 after "OnPassUpdate", 10 after "OnPatchDownloadFail", 11 after "OnError", 12 when
// nothing ends the chain within 10 s. It leaves with _exit, as a killed game would, without
// tearing anything down.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/update/IUpdateListener.h"
#include "foundation/update/UpdateManager.h"
#include "tests/foundation/net/TickUntil.h"

namespace {

using PelPlugin::Update::UpdateManager;

class ChildListener final : public PelPlugin::Update::IUpdateListener {
 public:
  explicit ChildListener(int fd) : fd_(fd) {}

  int outcome = -1;

  void OnPassUpdate() override { outcome = 0; }
  void OnFindMainUpdate(const std::string&) override {}
  void OnFindPatchUpdate(const std::string&, float) override { UpdateManager::Ins().GotoPatchUpdate(); }
  void OnPatchDownloadProgress(const std::string&, float progress, std::int32_t, std::int32_t) override {
    const char step = 's';
    if (fd_ >= 0 && progress == 1.0f && write(fd_, &step, 1) != 1) _exit(4);
  }
  void OnPatchDownloadFail(const std::string&) override { End(10); }
  void OnPatchDownloadFinish() override {}
  void OnVerifyStart() override {}
  void OnVerifyFail() override {}
  void OnVerifySuccess() override {}
  void OnError(const std::string&) override { End(11); }

 private:
  void End(int code) {
    if (outcome < 0) outcome = code;
  }

  int fd_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return 64;
  engine::Log::SetQuiet(true);
  engine::DataDirectory::Set(argv[1]);
  PelPlugin::BuildSettings::UseFile(argv[2]);
  ChildListener listener(std::atoi(argv[5]));
  UpdateManager::Ins().Init(std::atoi(argv[4]));
  UpdateManager::Ins().CheckUpdate(argv[3], nullptr, &listener);
  const bool ended = support::TickFramesUntil([&] { return listener.outcome >= 0; });
  _exit(ended ? listener.outcome : 12);
}
