// The publisher's accounts in the game's program against the service double's program, opened the
// way a developer opens them (--login): the remote configuration's SupportQRCode decides whether
// the account dialog offers the find-password page, a visitor login signs the player in and the
// user centre shows the account, and the next start signs in by itself.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "tests/e2e/ProgramFixture.h"
#include "tests/support/FileText.h"
#include "tools/service-double/OpenPlatformStore.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;

// Window pixels of the account dialog in the 540 x 960 window: its "Play as Guest" button, and
// where its find-password link shows, right-aligned under the password.
constexpr const char* kGuestButton = "270 608";
constexpr const char* kFindPassword = "364 445";

class ProgramAccountTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    if (HasFatalFailure()) return;
    WriteSettings([](const JObjectRef& settings) {
      settings["NativeConfig"]->AsObject()->Add("UseVesk", true);
      settings["NativeConfig"]->AsObject()->Add("VeskAppID", std::string("bombclear-desktop"));
    });
    // The browser stand-in keeps each address it is handed in a file of its own.
    const auto opener = peers / "opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << peers.Path().string()
                          << "/opened.$$.part'\nmv '" << peers.Path().string() << "/opened.$$.part' '"
                          << peers.Path().string() << "/opened.$$'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    environment.push_back("BOMBCLEAR_URL_OPENER=" + opener.string());
    // No Secret Service: the credentials go to the protected preferences, in the data directory.
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir / "no-bus").string());
  }

  std::vector<std::string> OpenedAddresses() const {
    std::vector<std::string> addresses;
    for (const auto& entry : std::filesystem::directory_iterator(peers.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("opened.") && !name.ends_with(".part"))
        addresses.push_back(support::ReadFile(entry.path()));
    }
    return addresses;
  }
};

// Link-blue pixels where the find-password link shows.
int FindPasswordPixels(const engine::Texture2D& frame) {
  int blue = 0;
  for (int y = 435; y < 457; ++y)
    for (int x = 290; x < 440; ++x) {
      const engine::Color c = frame.GetPixel(x, y);
      blue += c.b - c.r > 0.25f ? 1 : 0;
    }
  return blue;
}

TEST_F(ProgramAccountTest, TheRemoteConfigurationDecidesWhetherTheAccountDialogOffersTheFindPasswordPage) {
  for (const bool supportQRCode : {true, false}) {
    SCOPED_TRACE(supportQRCode ? "SupportQRCode true" : "SupportQRCode false");
    dataDir = dir / (supportQRCode ? "data-qr" : "data-no-qr");
    const std::string config = std::string(R"({"SupportQRCode":)") + (supportQRCode ? "true" : "false") + "}";
    ASSERT_TRUE(services->SetSetting("config", config));
    // A first start takes the configuration from the service's answer and keeps it.
    auto game = StartGame();
    ASSERT_TRUE(WaitUntil([&] { return Stored("PEL_CONFIG") == config; }));
    ASSERT_EQ(EndGame(*game), 0);

    // The next start opens the dialog with the kept configuration, and the player taps where the
    // link would be.
    const auto shot = dir / (supportQRCode ? "dialog-qr.png" : "dialog-no-qr.png");
    game = StartGame("wait 1\nscreenshot " + shot.string() + "\ntap " + kFindPassword + "\nwait 0.5\n",
                     {"--login"});
    ASSERT_EQ(game->Wait(kHangLimit), 0);
    std::string error;
    const auto frame = engine::Texture2D::LoadFile(shot, &error);
    ASSERT_TRUE(frame) << error;
    if (supportQRCode) {
      EXPECT_GT(FindPasswordPixels(*frame), 40);
      // Not a TV: the link opens the password-reset page in the browser.
      ASSERT_TRUE(WaitUntil([&] { return !OpenedAddresses().empty(); }));
      EXPECT_EQ(OpenedAddresses(),
                std::vector<std::string>{services->baseUrl() + "/ucenter/user/reset_password.html"});
    } else {
      EXPECT_EQ(FindPasswordPixels(*frame), 0);
    }
  }
}

TEST_F(ProgramAccountTest,
       AVisitorLoginSignsThePlayerInTheUserCentreShowsTheAccountAndTheNextStartSignsInByItself) {
  // The login's timeout counts game time: the game's clock keeps to the real one.
  auto game =
      StartGame("wait 1\ntap " + std::string(kGuestButton) + "\nwait 3600\n", {"--login", "--real-time"});
  const std::string signedIn = "[LoginOnStart] signed in: vesk account ";
  ASSERT_TRUE(WaitUntil([&] { return !LogLines(signedIn).empty() && !OpenedAddresses().empty(); }))
      << GameLog();
  ASSERT_EQ(EndGame(*game), 0);
  const std::string username = LogLines(signedIn).at(0);
  EXPECT_TRUE(username.starts_with("guest_")) << username;
  EXPECT_EQ(username.size(), 14u) << username;

  const std::string address = OpenedAddresses().at(0);
  const std::string page = services->baseUrl() + "/user/my.html?data=";
  ASSERT_TRUE(address.starts_with(page)) << address;
  httplib::Client browser("127.0.0.1", services->port());
  const auto shown = browser.Get(address.substr(services->baseUrl().size()));
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->body.find("User name: " + username), std::string::npos) << shown->body;

  // The next start signs in with what the visitor login stored.
  const servicedouble::OpenPlatformStore platform(peers / "double.db");
  EXPECT_TRUE(platform.RequestFields("/ucenter/user/login_with_username").empty());
  game = StartGame();
  ASSERT_TRUE(
      WaitUntil([&] { return !platform.RequestFields("/ucenter/user/login_with_username").empty(); }));
  ASSERT_EQ(EndGame(*game), 0);
  const JObjectRef fields = JObject::Parse(platform.RequestFields("/ucenter/user/login_with_username").at(0));
  EXPECT_EQ(fields["username"]->OptString(), username);
  EXPECT_EQ(fields["appid"]->OptString(), "bombclear-desktop");
}

}  // namespace
}  // namespace bombclear::e2e
