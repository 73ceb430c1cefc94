#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "client/gamecenter/PelGameCenter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/foundation/net/TickUntil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/ServiceDouble.h"

namespace gamecentertest {

// A game identity as a test gives it.
class TestGameConfig final : public PelPlugin::PelGameConfig {
 public:
  std::string appId = "AB2F883C48205D7FD2A46B70C338A082";
  std::string AppID() const override { return appId; }
  std::string UDID() const override { return "dev-1"; }
  std::string PkgType() const override { return "desktop"; }
  std::string PkgVersion() const override { return "3.0"; }
  PelPlugin::Data::Json::JObjectRef DeviceInfo() const override {
    return PelPlugin::Data::Json::JObject::OptParse(R"({"os":"linux"})");
  }
};

// A fresh process's reporter: empty stored preferences in a temporary directory, build settings
// whose Services.GameCenter names the service double started for the case, a clock the case moves.
class GameCenterFixture : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PelPlugin::PelGameCenter::ResetProcessState();
    engine::PlayerPrefs::Open(dir_ / "prefs.db");
    server_ = servicedouble::MakeServiceDouble(dir_ / "double.db");
    ASSERT_TRUE(server_->Start());
    UseServiceAt(server_->BaseUrl());
    PelPlugin::PelGameCenter::Now = [this] { return clock_; };
    PelPlugin::PelGameCenter::RetryFirstSeconds = 0;
    PelPlugin::PelGameCenter::RequestTimeout = std::chrono::milliseconds(2000);
  }
  void TearDown() override {
    PelPlugin::PelGameCenter::ResetProcessState();
    PelPlugin::PelGameCenter::Now = [] { return PelPlugin::PelGameCenter::SystemNow(); };
    PelPlugin::PelGameCenter::RetryFirstSeconds = 1;
    PelPlugin::PelGameCenter::RequestTimeout = std::chrono::milliseconds(30000);
    PelPlugin::PelGameCenter::IsNetworkReachable = [] { return true; };
    PelPlugin::BuildSettings::UseFile({});
    engine::PlayerPrefs::Close();
    EngineFixture::TearDown();
  }

  void UseServiceAt(const std::string& baseUrl) {
    const auto file = dir_ / "settings.json";
    std::ofstream(file) << R"({"Services":{"GameCenter":")" << baseUrl << R"("}})";
    PelPlugin::BuildSettings::UseFile(file);
  }

  // Frames of one second each until the double has stored `count` requests and no report is in flight.
  bool TickUntilRequests(int64_t count) {
    return support::TickFramesUntil([&] {
      return server_->store().Count("requests") >= count && !PelPlugin::PelGameCenter::ReportInFlight();
    });
  }

  static std::string StoredQueue() { return engine::PlayerPrefs::GetString("PEL_SESSION_LOG"); }

  support::TempDir dir_{"gamecenter"};
  std::unique_ptr<servicedouble::ServiceDouble> server_;
  int64_t clock_ = 1700000000;
  std::shared_ptr<TestGameConfig> identity_ = std::make_shared<TestGameConfig>();
};

}  // namespace gamecentertest
