// The publisher's accounts in the running game against the local service double: the account
// dialog's visitor login signs the player in, the next start signs in by itself, and the user
// centre shows the account.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/Client.h"
#include "client/login/LoginModule.h"
#include "client/vesk/VeskPassLogin.h"
#include "client/vesk/VeskPassUI.h"
#include "engine/device/UrlOpener.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"
#include "foundation/storage/SecureStorage.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/FileText.h"
#include "tools/service-double/ServiceDouble.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Client;
using PelPlugin::VeskPassLogin;
using PelPlugin::VeskPassUI;
using PelPlugin::Data::Json::JObjectRef;

using support::ReadFile;

class VeskLoginPlayTest : public GameFixture {
 protected:
  void SetUp() override {
    services = servicedouble::MakeServiceDouble(files / "services.db");
    ASSERT_TRUE(services->Start());
    // The build's settings with the publisher's accounts on and every service at the double.
    PelPlugin::BuildSettings::UseFile(
        WriteSettingsForDouble(files / "settings.json", services->BaseUrl(), [](const JObjectRef& settings) {
          settings["NativeConfig"]->AsObject()->Add("UseVesk", true);
          settings["NativeConfig"]->AsObject()->Add("VeskAppID", std::string("bombclear-desktop"));
        }));
    // No Secret Service: the credentials go to the protected preferences, under the data directory.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (files / "no-bus").string()).c_str(), 1);
    PelPlugin::Security::SecureStorage::Reset();
    enterFirstLevel = false;
    GameFixture::SetUp();
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::UrlOpener::SetProgram({});
    PelPlugin::BuildSettings::UseFile({});
    PelPlugin::Security::SecureStorage::Reset();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    services.reset();
  }

  // Plays short waits until `done` holds, at most 200 of them. Each lasts as long in real time as
  // in game time, so the game's clock never runs ahead of the service's answers: on a busy machine a
  // request cannot reach its game-time timeout before an answer the service gave in time.
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      Play("wait 0.05");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
  }

  // The double's store and the browser stand-in's page address; the game's own files are in dataDir.
  support::TempDir files{"bombclear-vesk-e2e", support::TempDir::Contents::Peers};
  std::unique_ptr<servicedouble::ServiceDouble> services;
};

TEST_F(VeskLoginPlayTest, AVisitorLoginInTheDialogSignsThePlayerInAndTheUserCentreShowsTheAccount) {
  ASSERT_TRUE(WaitFor([] { return Client::IsInited(); }));
  ASSERT_TRUE(Client::Ins->Config->UseVesk);
  EXPECT_FALSE(Client::Ins->Login->LoginData);  // nothing stored: no automatic login

  JObjectRef login;
  int answers = 0;
  Client::Ins->Login->Login(false, [&](JObjectRef result) {
    login = result;
    ++answers;
  });
  ASSERT_TRUE(VeskPassUI::Ins);
  Play("wait 0.3\nscreenshot " + (files / "dialog.png").string());
  Play("tap " + AtObject(*Find(VeskPassUI::Ins.get(), "Panel/Login/QuickLogin")));
  ASSERT_TRUE(WaitFor([&] { return answers > 0; }));
  EXPECT_EQ(answers, 1);
  ASSERT_TRUE(login);
  EXPECT_EQ(login["type"]->OptString(), "vesk");
  EXPECT_EQ(login["appid"]->OptString(), "bombclear-desktop");
  EXPECT_FALSE(login["openid"]->OptString().empty());
  Play("wait 0.1");
  EXPECT_FALSE(VeskPassUI::Ins);  // the dialog closed
  const std::string username = VeskPassLogin::Username();
  EXPECT_TRUE(username.starts_with("guest_")) << username;

  // The user centre opens in the browser on the account's page.
  const auto opener = files / "opener";
  const auto opened = files / "opened.txt";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".tmp'\nmv '"
                        << opened.string() << ".tmp' '" << opened.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  engine::UrlOpener::SetProgram(opener.string());
  Client::Ins->Login->OpenUserCenter();
  // The opener is a process of its own: wait for its file, however busy the machine, up to 20 s.
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       !std::filesystem::exists(opened) && std::chrono::steady_clock::now() < end;)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string url = ReadFile(opened);
  ASSERT_TRUE(url.starts_with(services->BaseUrl() + "/user/my.html?data=")) << url;
  httplib::Client browser("127.0.0.1", services->port());
  const auto page = browser.Get(url.substr(services->BaseUrl().size()));
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("User name: " + username), std::string::npos) << page->body;

  // The next start signs the visitor in by itself, with what the service handed out.
  const Client* before = Client::Ins.get();
  Client::Ins->RestartGame();
  ASSERT_TRUE(WaitFor([before] { return Client::IsInited() && Client::Ins.get() != before; }));
  ASSERT_TRUE(Client::Ins->Login->LoginData);
  EXPECT_EQ(Client::Ins->Login->LoginData["openid"]->OptString(), login["openid"]->OptString());

  // Neither the log nor any file of the data directory holds the password or a token in the clear.
  const std::string password = VeskPassLogin::Password();
  ASSERT_FALSE(password.empty());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string content = ReadFile(entry.path());
    EXPECT_EQ(content.find(password), std::string::npos) << entry.path();
    EXPECT_EQ(content.find(VeskPassLogin::Token), std::string::npos) << entry.path();
  }
}

// In a TV build the find-password panel covers the login panel beneath it: a tap on the code or
// its tip reaches none of the login panel's buttons.
TEST_F(VeskLoginPlayTest, TheFindPasswordPanelTakesTheTapsMeantForItself) {
  ASSERT_TRUE(WaitFor([] { return Client::IsInited(); }));
  Client::Ins->Config->TVMode = true;
  Client::Ins->Config->SupportQRCode = true;
  Client::Ins->Login->Login(false, [](JObjectRef) {});
  ASSERT_TRUE(VeskPassUI::Ins);
  Play("wait 0.3\ntap " + AtObject(*Find(VeskPassUI::Ins.get(), "Panel/Login/FindPassword")) + "\nwait 0.3");
  ASSERT_TRUE(VeskPassUI::Ins->goFindPassword->activeSelf());
  for (const char* beneath : {"Panel/Login/LoginButton", "Panel/Login/QuickLogin", "Panel/Login/Register"}) {
    SCOPED_TRACE(beneath);
    Play("tap " + AtObject(*Find(VeskPassUI::Ins.get(), beneath)) + "\nwait 0.3");
    ASSERT_TRUE(VeskPassUI::Ins);
    EXPECT_TRUE(VeskPassUI::Ins->goFindPassword->activeSelf());
    EXPECT_FALSE(VeskPassUI::Ins->goRegister->activeSelf());
  }
  // A second of play in real time: the double would have answered a visitor login by then.
  for (int i = 0; i < 20; ++i) {
    Play("wait 0.05");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(VeskPassUI::Ins);
  EXPECT_EQ(VeskPassLogin::Username(), "");
}

}  // namespace
}  // namespace bombclear::e2e
