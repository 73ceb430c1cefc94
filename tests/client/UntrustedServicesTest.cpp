// The client's web services at an https address whose server presents a certificate nothing
// trusts: the game-centre reports and requests, the feedback badge, the house ad, its picture and the
// account requests each fail with the certificate error, nothing reaches the server, and the records stay
// queued for a server that can be trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ads/AdsModule.h"
#include "client/gamecenter/PelGameCenter.h"
#include "client/login/LoginModule.h"
#include "client/vesk/VeskAdDialog.h"
#include "client/vesk/VeskAds.h"
#include "client/vesk/VeskPassLogin.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/json/JToken.h"
#include "tests/client/vesk/VeskFixture.h"
#include "tests/support/TestCertificates.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;

constexpr const char* kTlsError = "SSL certificate problem: self-signed certificate";

class UntrustedServicesTest : public VeskFixture {
 protected:
  // Both services of the build's settings at the untrusted server.
  void Prepare() override {
    VeskFixture::Prepare();
    WriteSettings(untrusted.Url(""));
    const Data::Json::JObjectRef settings =
        Data::Json::JObject::Parse(support::ReadFile(dir / "settings.json"));
    settings["Services"]->AsObject()->Add("GameCenter", untrusted.Url(""));
    std::ofstream(dir / "settings.json") << settings->ToString();
    BuildSettings::UseFile(dir / "settings.json");
  }

  bool Logged(const std::string& line) const {
    const auto lines = VeskFixture::Logged();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  support::LocalHttpServer untrusted{support::SelfSignedCertificate({"127.0.0.1"})};
};

TEST_F(UntrustedServicesTest, EveryServiceRequestFailsWithTheCertificateErrorAndRecordsStayQueued) {
  Client::Ins->Config->Log = true;
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  // The session opened at start is reported at once, and fails.
  ASSERT_TRUE(Until([&] { return Logged(std::string("[PelGameCenter] Report failed: ") + kTlsError); }));

  // GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK_1
  const std::string failedLogin = "Network error. Check your connection and try again";
  auto loginFails = [&](std::optional<std::string>& failed) {
    return [&failed](JObjectRef result) { failed = result ? "signed in" : Toast(); };
  };
  // Each path starts its request and puts what the caller was told into `failed`.
  const struct {
    const char* name;
    std::function<void(std::optional<std::string>& failed)> start;
    std::string told;
    std::string logged;  // "" when the path logs nothing of its own
  } paths[] = {
      {"game-centre request",
       [](auto& failed) {
         PelGameCenter::RequestAPI(
             "Order.GetList", Data::Json::JObject::OptParse("{}"),
             [&failed](const auto& error, const auto&, const auto&) { failed = error.value_or("no error"); });
       },
       kTlsError, ""},
      {"feedback badge",
       [](auto& failed) {
         PelGameCenter::CheckFeedbackRedPoint(
             "u", [&failed](bool badge) { failed = badge ? "badge" : "no badge"; });
       },
       "no badge", ""},
      {"house ad",
       [](auto& failed) {
         Client::Ins->Ads->VeskAds->GetAd(
             [&failed](bool ok, const auto&, const std::string& error) { failed = ok ? "an ad" : error; });
       },
       kTlsError, ""},
      {"visitor login", [&](auto& failed) { VeskPassLogin::QuickLogin(loginFails(failed)); }, failedLogin,
       std::string("[VeskPass] RequestCallback: ") + kTlsError},
      {"name login",
       [&](auto& failed) { VeskPassLogin::Login("player_one", "s3cret@pw", loginFails(failed)); },
       failedLogin, std::string("[VeskPass] RequestCallback: ") + kTlsError},
      {"registration",
       [&](auto& failed) { VeskPassLogin::Register("player_two", "n3w@pw", loginFails(failed)); },
       failedLogin, std::string("[VeskPass] RequestCallback: ") + kTlsError},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    std::optional<std::string> failed;
    path.start(failed);
    ASSERT_TRUE(Until([&] { return failed.has_value(); }));
    EXPECT_EQ(*failed, path.told);
    if (!path.logged.empty()) {
      EXPECT_TRUE(Logged(path.logged));
    }
  }

  EXPECT_EQ(untrusted.requests().size(), 0u);
  EXPECT_FALSE(Client::Ins->Login->LoginData);
  EXPECT_EQ(VeskPassLogin::Username(), "");
  // The session's opening and the plug-in's device account are still queued, in order.
  const auto queue = Data::Json::JToken::Parse(engine::PlayerPrefs::GetString("PEL_SESSION_LOG"));
  ASSERT_EQ(queue->Count(), 2) << queue->ToString();
  EXPECT_EQ(queue[0]["type"]->AsString(), "open");
  EXPECT_EQ(queue[1]["type"]->AsString(), "login");
}

// The house ad itself comes from a trusted open platform; its picture lives on the untrusted server.
TEST_F(UntrustedServicesTest, AHouseAdPictureOnAnUntrustedServerIsNeitherShownNorCached) {
  WriteSettings(server.Url(""));
  untrusted.Get("/ad.png", support::LocalHttpServer::Reply(200, "png bytes", "image/png"));
  Answer("/api/Adv/get_adv",
         R"({"code": 1, "data": {"id": 45, "type": 1, "url": "https://example.com/app", "img": ")" +
             untrusted.Url("/ad.png") + R"("}})");
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  ASSERT_TRUE(Until([] { return Client::Ins->Ads->VeskAdInfo() != nullptr; }));
  Client::Ins->Config->TVMode = true;

  Client::Ins->Ads->ShowVeskAd([](bool) {});
  Tick();
  ASSERT_TRUE(VeskAdDialog::Ins);
  ASSERT_TRUE(Until([&] { return Logged(std::string("Download Texture Fail! Error:") + kTlsError); }));
  Tick(3);
  EXPECT_EQ(VeskAdDialog::Ins->img->texture(), nullptr);
  EXPECT_EQ(untrusted.requests().size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "ADImages"));
}

}  // namespace
}  // namespace PelPlugin::test
