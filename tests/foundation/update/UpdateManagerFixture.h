#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/DataDirectory.h"
#include "engine/core/GameObject.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/DESUtil.h"
#include "foundation/storage/MD5Util.h"
#include "foundation/update/IUpdateListener.h"
#include "foundation/update/ResManager.h"
#include "foundation/update/UpdateManager.h"
#include "tests/foundation/net/TickUntil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace support {

// Writes every report as one line, e.g. "OnFindPatchUpdate(notice, 2.5)"; optionally starts the
// download as soon as a patch set is offered.
class RecordingUpdateListener : public PelPlugin::Update::IUpdateListener {
 public:
  std::vector<std::string> calls;
  bool downloadOnOffer = false;

  void OnPassUpdate() override { calls.push_back("OnPassUpdate"); }
  void OnFindMainUpdate(const std::string& info) override {
    calls.push_back("OnFindMainUpdate(" + info + ")");
  }
  void OnFindPatchUpdate(const std::string& info, float size) override {
    calls.push_back("OnFindPatchUpdate(" + info + ", " + Number(size) + ")");
    if (downloadOnOffer) PelPlugin::Update::UpdateManager::Ins().GotoPatchUpdate();
  }
  void OnPatchDownloadProgress(const std::string& name, float progress, std::int32_t current,
                               std::int32_t total) override {
    progress_.push_back({name, progress, current, total});
  }
  void OnPatchDownloadFail(const std::string& error) override {
    calls.push_back("OnPatchDownloadFail(" + error + ")");
  }
  void OnPatchDownloadFinish() override { calls.push_back("OnPatchDownloadFinish"); }
  void OnVerifyStart() override { calls.push_back("OnVerifyStart"); }
  void OnVerifyFail() override { calls.push_back("OnVerifyFail"); }
  void OnVerifySuccess() override { calls.push_back("OnVerifySuccess"); }
  void OnError(const std::string& error) override { calls.push_back("OnError(" + error + ")"); }

  struct Progress {
    std::string name;
    float progress;
    std::int32_t current;
    std::int32_t total;
  };
  const std::vector<Progress>& progress() const { return progress_; }

  bool Saw(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  bool SawStart(const std::string& prefix) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }

  static std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }

 private:
  std::vector<Progress> progress_;
};

// A data directory in a temporary directory, the build settings of the tests (their own DES key and
// placeholder host), and an update server on 127.0.0.1: POST /check answers what `answer` gives for
// the form field P, GET /PatchDownload/<name>-<version> serves `files`.
class UpdateManagerFixture : public EngineFixture {
 protected:
  static constexpr const char* kKey = "k3y!tst8";
  static constexpr const char* kIv = "1v-test8";
  static constexpr std::int32_t kVersionCode = 12;

  void SetUp() override {
    EngineFixture::SetUp();
    log_.emplace();
    previousDataDir_ = engine::DataDirectory::Get();
    engine::DataDirectory::Set(temp_ / "data");
    std::ofstream(temp_ / "settings.json")
        << R"({"DESKey":{"key":")" << kKey << R"(","iv":")" << kIv
        << R"("},"Services":{"UpdatePlaceholderHost":"http://127.0.0.1:9/"}})";
    PelPlugin::BuildSettings::UseFile(temp_ / "settings.json");

    server_.Post("/check", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      const std::string p = request.has_param("P") ? request.get_param_value("P") : "";
      checks_.push_back(p);
      const auto [status, body] = answer_ ? answer_(p) : std::pair<int, std::string>(200, "{}");
      response.status = status;
      response.set_content(body, "application/json");
    });
  }

  void TearDown() override {
    server_.Stop();
    PelPlugin::BuildSettings::UseFile({});
    EngineFixture::TearDown();
    if (!previousDataDir_.empty()) engine::DataDirectory::Set(previousDataDir_);
  }

  // The check handler: (status, body) for the text of the field P. Runs on a server thread.
  void Answer(std::function<std::pair<int, std::string>(const std::string& p)> answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  void AnswerAlways(std::string body, int status = 200) {
    Answer([body, status](const std::string&) { return std::pair<int, std::string>(status, body); });
  }
  std::vector<std::string> Checks() {
    std::lock_guard lock(mutex_);
    return checks_;
  }

  // Serves `content` as patch file `name` at `version`.
  void ServeFile(const std::string& name, int version, const std::string& content) {
    server_.Get("/PatchDownload/" + name + "-" + std::to_string(version),
                LocalHttpServer::Reply(200, content));
  }
  std::string PatchBaseUrl() const { return server_.Url("/PatchDownload/{0}-{1}"); }

  std::filesystem::path DownloadDir() const { return temp_ / "data" / "Update"; }
  void WriteDownload(const std::string& name, const std::string& content) {
    std::filesystem::create_directories(DownloadDir());
    std::ofstream(DownloadDir() / name, std::ios::binary) << content;
  }
  std::vector<std::string> DownloadNames() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(DownloadDir())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(DownloadDir())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The index file deciphered with the tests' key.
  std::string IndexText() const {
    return PelPlugin::Security::DESUtil::Decrypt(support::ReadFile(DownloadDir() / ".patchIndex"), kKey, kIv)
        .value_or("<undecipherable>");
  }
  static std::string Md5(const std::string& content) { return PelPlugin::Security::MD5Util::GetMD5(content); }

  // Makes the manager see the files written behind its back.
  static void Rescan() { PelPlugin::Update::ResManager::Ins().ReadDownloadDir(); }

  // Runs frames until `done` holds; fails the test after 10 s of real time.
  static void RunUntil(const std::function<bool()>& done) { ASSERT_TRUE(TickFramesUntil(done)); }
  // Runs frames for `duration` of real time: room for a report that must not come.
  static void RunFor(std::chrono::milliseconds duration) {
    TickFramesUntil([] { return false; }, 0, duration);
  }

  TempDir temp_{"bombclear-update"};
  LocalHttpServer server_;
  std::optional<engine::LogCapture> log_;  // made after the engine reset, which drops log sinks

 private:
  std::filesystem::path previousDataDir_;
  std::mutex mutex_;
  std::function<std::pair<int, std::string>(const std::string&)> answer_;
  std::vector<std::string> checks_;
};

}  // namespace support
