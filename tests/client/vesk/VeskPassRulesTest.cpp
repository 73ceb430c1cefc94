// The rules of the publisher's accounts that a player meets at the edges: the stored credentials'
// names, a start with half the credentials, a refusal that carries an account, the length and
// character rules of registration at their limits, the dialog's panels and the pages it opens, and
// the user centre in a TV build.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "client/Client.h"
#include "client/login/LoginModule.h"
#include "client/native/QRCodeDialog.h"
#include "client/vesk/VeskPassLogin.h"
#include "client/vesk/VeskPassUI.h"
#include "engine/device/UrlOpener.h"
#include "engine/render/Texture2D.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "screens/ModMenu.h"
#include "screens/WaitTip.h"
#include "tests/client/vesk/VeskFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/QRDecode.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;
using Security::PlayerPrefsAES;

constexpr const char* kLogin = "/ucenter/user/login_with_username";
constexpr const char* kRegister = "/ucenter/user/register_with_username";

class VeskPassRulesTest : public VeskFixture {
 protected:
  void TearDown() override {
    engine::UrlOpener::SetProgram({});
    VeskFixture::TearDown();
  }

  void StartClient() {
    AnswerInit();
    ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  }
  void RestartClient() {
    Client::Ins->RestartGame();
    Tick(3);
    ASSERT_TRUE(Client::Ins);
    StartClient();
  }

  // The dialog, opened through the login module as a game opens it.
  void OpenDialog() {
    Client::Ins->Login->Login(false, [this](JObjectRef result) { results.push_back(result); });
    Tick(2);
    ASSERT_TRUE(VeskPassUI::Ins);
  }
  void CloseDialog() {
    Click(Control("Panel/Close"));
    Tick();
    ASSERT_FALSE(VeskPassUI::Ins);
  }
  static VeskPassUI& Dialog() { return *VeskPassUI::Ins; }
  static engine::GameObject* Control(const std::string& path) { return Dialog().gameObject().Find(path); }
  static bool Active(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeSelf(); }
  static bool Waiting() {
    return bombclear::WaitTip::Ins && bombclear::WaitTip::Ins->gameObject().activeSelf();
  }
  static void ClearToast() {
    if (bombclear::CommonTip::Ins && bombclear::CommonTip::Ins->Content)
      bombclear::CommonTip::Ins->Content->SetText("");
  }

  // Addresses the browser is asked to open go, one a line, to `opened`.
  void RecordOpenedPages() {
    const auto opener = dir / "opener";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    engine::UrlOpener::SetProgram(opener.string());
  }
  // The addresses opened so far, once there are `count` of them (waits up to 20 s for the opener).
  std::vector<std::string> OpenedPages(size_t count) const {
    std::vector<std::string> lines;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);;) {
      lines.clear();
      std::ifstream in(opened);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= count || std::chrono::steady_clock::now() > end) return lines;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::filesystem::path opened = dir / "opened.txt";
  std::vector<JObjectRef> results;
};

// Credentials kept by an earlier build in the protected preferences, under their names, sign the
// player in at start; a successful answer keeps the service's values under the same names.
TEST_F(VeskPassRulesTest, CredentialsAreKeptUnderTheirNamesAndServeTheAutomaticLogin) {
  PlayerPrefsAES::SetString("VeskPass_Username", "old_player");
  PlayerPrefsAES::SetString("VeskPass_Password", "Old7pass");
  Answer(kLogin, R"({"code": 0, "data": {"username": "new_player", "password": "New7pass",)"
                 R"( "open_id": "oid-3", "token": "tok-3"}})");
  StartClient();
  const auto forms = Forms(kLogin);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0][0], "username=old_player");
  EXPECT_EQ(forms[0][1], "pwd=Old7pass");
  ASSERT_TRUE(Client::Ins->Login->LoginData);
  EXPECT_EQ(PlayerPrefsAES::GetString("VeskPass_Username"), "new_player");
  EXPECT_EQ(PlayerPrefsAES::GetString("VeskPass_Password"), "New7pass");
}

// The automatic login needs both halves; with one of them it sends nothing and signs in no one.
// It runs behind the game's first screen, so it never takes the player's taps with the busy
// indicator.
TEST_F(VeskPassRulesTest, TheAutomaticLoginNeedsBothCredentialsAndLeavesThePlayersTapsAlone) {
  StartClient();
  const struct {
    const char* username;
    const char* password;
  } halves[] = {{"player_one", ""}, {"", "s3cret@pw"}};
  for (const auto& half : halves) {
    SCOPED_TRACE(std::string(half.username) + " / " + half.password);
    VeskPassLogin::SetUsername(half.username);
    VeskPassLogin::SetPassword(half.password);
    RestartClient();
    EXPECT_EQ(server.RequestCount(kLogin), 0u);
    EXPECT_FALSE(Client::Ins->Login->LoginData);
  }

  VeskPassLogin::SetUsername("player_one");
  VeskPassLogin::SetPassword("s3cret@pw");
  server.Post(kLogin, server.Delayed(std::chrono::milliseconds(300), [](const httplib::Request&,
                                                                        httplib::Response& r) {
    r.set_content(R"({"code": 0, "data": {"open_id": "oid-9", "token": "tok-9"}})", "application/json");
  }));
  Client::Ins->RestartGame();
  Tick(3);
  AnswerInit();
  ASSERT_TRUE(Until([&] { return server.RequestCount(kLogin) == 1; }));
  EXPECT_FALSE(Client::IsInited());
  EXPECT_FALSE(Waiting());
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  EXPECT_FALSE(Waiting());
}

// A refusal is no login, whatever else its answer carries: the account in it is neither stored
// nor signed in. A success replaces the session with the answer's, empty ids included, and keeps
// the stored credentials wherever the answer has none.
TEST_F(VeskPassRulesTest, TheSessionAndTheStoredAccountChangeOnlyWithASuccessfulAnswer) {
  StartClient();
  VeskPassLogin::SetUsername("player_one");
  VeskPassLogin::SetPassword("s3cret@pw");
  VeskPassLogin::OpenID = "oid-0";
  VeskPassLogin::Token = "tok-0";
  const auto login = [&] {
    bool answered = false;
    JObjectRef result;
    VeskPassLogin::Login("player_one", "s3cret@pw", [&](JObjectRef r) {
      result = r;
      answered = true;
    });
    EXPECT_TRUE(Until([&] { return answered; }));
    return result;
  };
  Answer(kLogin, R"({"code": 3, "msg": "account locked", "data": {"username": "other_one",)"
                 R"( "password": "Other7pw", "open_id": "oid-x", "token": "tok-x"}})");
  EXPECT_FALSE(login());
  EXPECT_EQ(Toast(), "account locked");
  EXPECT_EQ(VeskPassLogin::Username(), "player_one");
  EXPECT_EQ(VeskPassLogin::Password(), "s3cret@pw");
  EXPECT_EQ(VeskPassLogin::OpenID, "oid-0");
  EXPECT_EQ(VeskPassLogin::Token, "tok-0");

  Answer(kLogin, R"({"code": 0, "data": {"username": null, "password": null}})");
  const JObjectRef result = login();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->ToString(), R"({"type":"vesk","appid":"app-7","openid":"","token":""})");
  EXPECT_EQ(VeskPassLogin::OpenID, "");
  EXPECT_EQ(VeskPassLogin::Token, "");
  EXPECT_EQ(VeskPassLogin::Username(), "player_one");
  EXPECT_EQ(VeskPassLogin::Password(), "s3cret@pw");
}

// Each failure is logged with its reason: the service's own words, or the transport's error.
TEST_F(VeskPassRulesTest, FailuresAreLoggedWithTheirReason) {
  StartClient();
  support::RefusingPort refusing;
  const struct {
    const char* what;
    std::string base;
    std::string line;  // the logged failure, or its start when the transport names the error
    bool whole;
  } cases[] = {
      {"refused", server.Url(""), "[VeskPass] RequestCallback: account locked", true},
      {"unreachable", refusing.Url(""), "[VeskPass] RequestCallback: ", false},
  };
  Answer(kLogin, R"({"code": 3, "msg": "account locked"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.base);
    const size_t before = Logged().size();
    bool answered = false;
    VeskPassLogin::Login("player_one", "s3cret@pw", [&](JObjectRef) { answered = true; });
    ASSERT_TRUE(Until([&] { return answered; }));
    const std::vector<std::string> lines = Logged();
    int found = 0;
    for (size_t i = before; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      found += c.whole ? line == c.line : line.starts_with(c.line) && line.size() > c.line.size();
    }
    EXPECT_EQ(found, 1);
  }
}

// With the request log on, an answer is logged without any password or token it holds, however
// deep, lists included; the rest of it is logged.
TEST_F(VeskPassRulesTest, AnswersAreLoggedWithoutAnyPasswordOrTokenTheyHold) {
  StartClient();
  Client::Ins->Config->Log = true;
  const char* answers[] = {
      R"({"code": 0, "data": {"open_id": "kept-1", "token": "Tok1Secret", "password": "Pw1Secret"}})",
      R"({"code": 0, "data": {"open_id": "kept-2", "more": {"inner": {"token": "Tok2Secret"}}}})",
      R"({"code": 0, "data": {"open_id": "kept-3", "accounts": [{"password": "Pw3Secret"}, [{"token": "Tok3Secret"}]]}})",
      R"({"code": 0, "open_id": "kept-4", "data": [{"username": "u", "password": "Pw4Secret"}]})",
  };
  for (const char* body : answers) {
    SCOPED_TRACE(body);
    Answer(kLogin, body);
    const size_t before = Logged().size();
    bool answered = false;
    VeskPassLogin::Login("player_one", "s3cret@pw", [&](JObjectRef) { answered = true; });
    ASSERT_TRUE(Until([&] { return answered; }));
    const std::vector<std::string> lines = Logged();
    int answerLines = 0;
    for (size_t i = before; i < lines.size(); ++i) {
      for (const char* secret :
           {"Tok1Secret", "Pw1Secret", "Tok2Secret", "Pw3Secret", "Tok3Secret", "Pw4Secret"})
        EXPECT_EQ(lines[i].find(secret), std::string::npos) << lines[i];
      answerLines +=
          lines[i].starts_with("[VeskPass] OnLogin: ") && lines[i].find("kept-") != std::string::npos;
    }
    EXPECT_EQ(answerLines, 1);
  }
}

// The request log is a developer's switch: with it off the account requests and their answers
// log nothing.
TEST_F(VeskPassRulesTest, WithRequestLoggingOffTheAccountRequestsLogNothing) {
  StartClient();
  ASSERT_FALSE(Client::Ins->Config->Log);
  Client::Ins->Config->TVMode = true;  // the user centre as a code, so no browser starts
  const std::string answer = R"({"code": 0, "data": {"open_id": "oid-1", "token": "tok-1"}})";
  Answer("/ucenter/user/login_with_visitor", answer);
  Answer(kLogin, answer);
  Answer(kRegister, answer);
  int answered = 0;
  VeskPassLogin::QuickLogin([&](JObjectRef) { ++answered; });
  VeskPassLogin::Login("player_one", "s3cret@pw", [&](JObjectRef) { ++answered; });
  VeskPassLogin::Register("player_two", "s3cret@pw", [&](JObjectRef) { ++answered; });
  ASSERT_TRUE(Until([&] { return answered == 3; }));
  Client::Ins->Login->OpenUserCenter();
  Tick(2);
  for (const std::string& line : Logged()) EXPECT_FALSE(line.starts_with("[VeskPass]")) << line;
}

// The registration rules at their limits. The service refuses every registration here, so a row
// that passes the rules shows the service's refusal instead of a rule's toast.
TEST_F(VeskPassRulesTest, RegistrationRulesHoldAtTheirLimits) {
  StartClient();
  Answer(kRegister, R"({"code": 5, "msg": "refused by the service"})");
  OpenDialog();
  Click(Control("Panel/Login/Register"));
  struct Case {
    const char* name;
    const char* password;
    const char* check;
    const char* toast;  // the rule's toast, or nullptr when the rules let it through
  };
  const char* const kBadName =
      "Usernames are 6–16 letters, digits or underscores";  // UI_VESKPASSUI_DOREGISTER_1
  const char* const kBadPassword =
      "Passwords are 6–16 letters, digits or common symbols";  // UI_VESKPASSUI_DOREGISTER_2
  const char* const kMismatch = "The passwords do not match";  // UI_VESKPASSUI_DOREGISTER_3
  const Case cases[] = {
      {"abcde", "Secret9pw", "Secret9pw", kBadName},            // 5 characters
      {"abcdef", "Secret9pw", "Secret9pw", nullptr},            // 6
      {"Player_1234567_9", "Secret9pw", "Secret9pw", nullptr},  // 16, capitals and _
      {"player one", "Secret9pw", "Secret9pw", kBadName},
      {"player_one", "Abc12+", "Abc12+", nullptr},                      // 6
      {"player_one", "Abcdefgh12345678", "Abcdefgh12345678", nullptr},  // 16
      {"player_one", "Abcdefgh123456789", "Abcdefgh123456789", kBadPassword},
      {"player_one", "a+b.c,<>?", "a+b.c,<>?", nullptr},   // the single symbols
      {"player_one", "ab\\]^_=>", "ab\\]^_=>", nullptr},   // the far end of the range =-_
      {"player_one", "abc-def", "abc-def", kBadPassword},  // '-' is no symbol there
      {"player_one", "abc;def", "abc;def", kBadPassword},  // just before '<'
      {"player_one", "abc`def", "abc`def", kBadPassword},  // just after '_'
      {"player_one", "Secret9pw", "secret9pw", kMismatch},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.password + " / " + c.check);
    ClearToast();
    Dialog().inpRegisterUserName->SetText(c.name);
    Dialog().inpRegisterPassword->SetText(c.password);
    Dialog().inpRegisterCheck->SetText(c.check);
    Click(Control("Panel/Register/RegisterButton"));
    if (c.toast == nullptr) {
      ++sent;
      ASSERT_TRUE(Until([&] { return server.RequestCount(kRegister) == sent && !Waiting(); }));
      EXPECT_EQ(Toast(), "refused by the service");
      EXPECT_EQ(Forms(kRegister).back()[1], std::string("pwd=") + c.password);
    } else {
      Tick();
      EXPECT_EQ(Toast(), c.toast);
      EXPECT_EQ(server.RequestCount(kRegister), sent);
    }
  }
  EXPECT_TRUE(results.empty());
}

// The dialog signs in for the app it was opened for, and a game without the main stack gets its
// answer at once.
TEST_F(VeskPassRulesTest, TheDialogSignsInForTheAppItIsOpenedForAndWithoutAStackAnswersNone) {
  StartClient();
  VeskPassLogin::AppID = "stale-app";
  Answer("/ucenter/user/login_with_visitor",
         R"({"code": 0, "data": {"open_id": "oid-1", "token": "tok-1"}})");
  OpenDialog();
  Click(Control("Panel/Login/QuickLogin"));
  ASSERT_TRUE(Until([&] { return !results.empty(); }));
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(results[0]["appid"]->OptString(), "app-7");
  EXPECT_EQ(Forms("/ucenter/user/login_with_visitor")[0][0], "appid=app-7");
  results.clear();

  engine::GameObject::Destroy(&bombclear::ModMenu::Ins->gameObject());
  Tick();
  ASSERT_FALSE(bombclear::ModMenu::Ins);
  Client::Ins->Login->Login(false, [this](JObjectRef result) { results.push_back(result); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(VeskPassUI::Ins);
}

// The find-password button follows SupportQRCode alone; the three password inputs mask their text.
TEST_F(VeskPassRulesTest, TheFindPasswordButtonShowsWithQRCodeSupportAndPasswordsAreMasked) {
  StartClient();
  const struct {
    bool tv;
    bool qrCode;
  } builds[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& build : builds) {
    SCOPED_TRACE(std::string("TV ") + (build.tv ? "on" : "off") + ", QR codes " +
                 (build.qrCode ? "on" : "off"));
    Client::Ins->Config->TVMode = build.tv;
    Client::Ins->Config->SupportQRCode = build.qrCode;
    OpenDialog();
    EXPECT_EQ(Active(Dialog().goFindPasswordButton), build.qrCode);
    for (const auto* input : {Dialog().inpLoginPassword.get(), Dialog().inpRegisterPassword.get(),
                              Dialog().inpRegisterCheck.get()}) {
      ASSERT_NE(input, nullptr);
      EXPECT_EQ(input->contentType(), engine::InputField::ContentType::Password);
    }
    CloseDialog();
  }
}

// In a TV build the find-password panel lies over the login panel, which keeps its state; each
// way out of it leaves only the panel it goes to.
TEST_F(VeskPassRulesTest, TheFindPasswordPanelLiesOverTheLoginPanelAndEachWayOutLeavesOnePanel) {
  StartClient();
  Client::Ins->Config->TVMode = true;
  Client::Ins->Config->SupportQRCode = true;
  OpenDialog();
  Click(Control("Panel/Login/FindPassword"));
  EXPECT_TRUE(Active(Dialog().goFindPassword));
  EXPECT_TRUE(Active(Dialog().goLogin));
  EXPECT_FALSE(Active(Dialog().goRegister));

  Click(Control("Panel/FindPassword/Back"));
  EXPECT_FALSE(Active(Dialog().goFindPassword));
  EXPECT_TRUE(Active(Dialog().goLogin));

  Click(Control("Panel/Login/FindPassword"));
  Dialog().ShowRegister();
  EXPECT_FALSE(Active(Dialog().goFindPassword));
  EXPECT_FALSE(Active(Dialog().goLogin));
  EXPECT_TRUE(Active(Dialog().goRegister));

  // Reached from the register panel (a game binding the action elsewhere), it hides that panel.
  Dialog().DoFindPassword();
  EXPECT_TRUE(Active(Dialog().goFindPassword));
  EXPECT_FALSE(Active(Dialog().goRegister));

  // A login refused for an empty input brings the login panel back, alone.
  Dialog().DoLogin();
  EXPECT_EQ(Toast(), "Please enter your username");  // UI_VESKPASSUI_DOLOGIN
  EXPECT_TRUE(Active(Dialog().goLogin));
  EXPECT_FALSE(Active(Dialog().goFindPassword));
  EXPECT_FALSE(Active(Dialog().goRegister));
  EXPECT_EQ(server.RequestCount(kLogin), 0u);
}

// Outside TV builds the dialog's pages open in the browser: the password-reset page and the user
// agreement, each at its own address.
TEST_F(VeskPassRulesTest, OutsideTvBuildsTheResetPageAndTheAgreementOpenInTheBrowser) {
  StartClient();
  Client::Ins->Config->SupportQRCode = true;
  RecordOpenedPages();
  OpenDialog();
  Click(Control("Panel/Login/FindPassword"));
  EXPECT_FALSE(Active(Dialog().goFindPassword));
  ASSERT_EQ(OpenedPages(1).size(), 1u);
  Click(Control("Panel/Login/Register"));
  Click(Control("Panel/Register/UserAgreement"));
  EXPECT_EQ(OpenedPages(2), (std::vector<std::string>{server.Url("/ucenter/user/reset_password.html"),
                                                      server.Url("/ucenter/user/license.html")}));
  EXPECT_TRUE(VeskPassUI::Ins);
}

// In a TV build the user centre is a code to scan, not a page opened; its log line names the page
// without the account's data.
TEST_F(VeskPassRulesTest, InATvBuildTheUserCentreIsACodeAndItsLogLineCarriesNoAccountData) {
  StartClient();
  Client::Ins->Config->TVMode = true;
  Client::Ins->Config->Log = true;
  RecordOpenedPages();
  VeskPassLogin::SetUsername("player_one");
  VeskPassLogin::OpenID = "oid-5";
  VeskPassLogin::Token = "Tok5Session";
  VeskPassLogin::AppID = "stale-app";  // the user centre is the configured app's
  Client::Ins->Login->OpenUserCenter();
  Tick(2);
  ASSERT_TRUE(QRCodeDialog::Ins);
  ASSERT_TRUE(QRCodeDialog::Ins->imgQRCode && QRCodeDialog::Ins->imgQRCode->texture());
  const auto png = dir / "centre.png";
  ASSERT_TRUE(QRCodeDialog::Ins->imgQRCode->texture()->SavePng(png));
  EXPECT_EQ(support::DecodeQRCode(png), VeskPassLogin::UserCenterAddress());
  const std::string prefix = server.Url("/centre/user/my.html?data=");
  const std::string address = support::DecodeQRCode(png);
  ASSERT_TRUE(address.starts_with(prefix)) << address;
  EXPECT_NE(httplib::detail::decode_url(address.substr(prefix.size()), true).find(R"("appid":"app-7")"),
            std::string::npos)
      << address;

  int pageLines = 0;
  for (const std::string& line : Logged()) {
    EXPECT_EQ(line.find("Tok5Session"), std::string::npos) << line;
    pageLines += line == "[VeskPass] OpenUserCenter: " + server.Url("/centre/user/my.html");
  }
  EXPECT_EQ(pageLines, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(opened));  // no browser
}

}  // namespace
}  // namespace PelPlugin::test
