#pragma once

#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientComponents.h"
#include "client/native/NativeModule.h"
#include "client/vesk/VeskPassLogin.h"
#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/ui/EventHandlers.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/SecureStorage.h"
#include "screens/CommonTip.h"
#include "tests/client/RecordingPlugin.h"
#include "tests/foundation/net/TickUntil.h"
#include "tests/screens/MainSceneFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"

namespace PelPlugin::test {

// The game's main scene on the recording plug-in, with the publisher's open platform served by a
// local server (the build's settings with "Services" pointed at it) and no Secret Service (the
// session bus address names nothing), so credentials go to the protected preferences.
class VeskFixture : public bombclear::test::MainSceneFixture {
 protected:
  void Prepare() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    Security::SecureStorage::Reset();
    engine::DataDirectory::Set(dir.Path());
    WriteSettings(server.Url(""));
    auto recording = std::make_unique<RecordingPlugin>(&calls);
    plugin = recording.get();
    NativeModule::UsePlugin(std::move(recording));
    NativeModule::ForgetDeviceID();
    // The account's session lives for the process; each case starts as a fresh process does.
    VeskPassLogin::AppID.clear();
    VeskPassLogin::OpenID.clear();
    VeskPassLogin::Token.clear();
    RegisterClientComponents();
    engine::Log::SetSink(&VeskFixture::Record, this);
  }
  void TearDown() override {
    MainSceneFixture::TearDown();
    engine::Log::SetSink(nullptr, nullptr);
    NativeModule::UsePlugin(nullptr);
    NativeModule::ForgetDeviceID();
    BuildSettings::UseFile({});
    Security::SecureStorage::Reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // The build's own settings with the open platform at `base` and the user centre at `userCentre`.
  void WriteSettings(const std::string& base) { WriteSettings(base, base + "/centre"); }
  void WriteSettings(const std::string& base, const std::string& userCentre) {
    BuildSettings::UseFile({});
    const std::string text = support::ReadFile(BuildSettings::File());
    const Data::Json::JObjectRef settings = Data::Json::JObject::Parse(text);
    const Data::Json::JObjectRef services = settings["Services"]->AsObject();
    services->Add("OpenPlatform", base);
    services->Add("UserCenter", userCentre);
    std::ofstream(dir / "settings.json") << settings->ToString();
    BuildSettings::UseFile(dir / "settings.json");
  }

  // Answers the plug-in's "init" (the first callback of the client being started) with the
  // publisher's accounts on.
  void AnswerInit(const std::string& appId = "app-7") {
    plugin->Answer(1, R"({"Config": {"UseVesk": true, "VeskAppID": ")" + appId + R"("}})");
  }

  // The open platform's route `path` answers `body` (JSON), and records the form fields it got.
  void Answer(const std::string& path, std::string body) {
    server.Post(path, [body = std::move(body)](const httplib::Request&, httplib::Response& response) {
      response.set_content(body, "application/json");
    });
  }

  // The form fields of the requests to `path`, in the order they were sent ("name=value").
  std::vector<std::vector<std::string>> Forms(const std::string& path) const {
    std::vector<std::vector<std::string>> forms;
    for (const auto& request : server.requests()) {
      if (request.path != path) continue;
      std::vector<std::string> fields;
      std::string body = request.body;
      size_t start = 0;
      while (start <= body.size() && !body.empty()) {
        const size_t end = body.find('&', start);
        fields.push_back(httplib::detail::decode_url(body.substr(start, end - start), true));
        if (end == std::string::npos) break;
        start = end + 1;
      }
      forms.push_back(fields);
    }
    return forms;
  }

  static bool Until(const std::function<bool()>& condition) { return support::TickFramesUntil(condition); }

  // The toast's text, "" when no toast was shown.
  static std::string Toast() {
    bombclear::CommonTip* tip = bombclear::CommonTip::Ins.get();
    return tip != nullptr && tip->Content ? tip->Content->text() : std::string();
  }

  std::vector<std::string> Logged() const {
    std::lock_guard lock(logMutex_);
    return lines_;
  }

  support::LocalHttpServer server;
  std::vector<std::string> calls;
  RecordingPlugin* plugin = nullptr;

 private:
  static void Record(engine::Log::Level, std::string_view line, void* self) {
    auto* fixture = static_cast<VeskFixture*>(self);
    std::lock_guard lock(fixture->logMutex_);
    fixture->lines_.emplace_back(line);
  }
  mutable std::mutex logMutex_;
  std::vector<std::string> lines_;
};

}  // namespace PelPlugin::test
