/*
 * Drives the account dialog through its own controls and checks what the player sees, what reaches
 * the test server and what the caller gets back. The fixture starts the client and opens the
 * dialog through the login module, so each test begins with it on screen. From there a test sets
 * input texts, clicks controls found by path and lets frames pass, then reads the toast, the
 * active panels and the server's request counts. The login callback appends every answer to one
 * list, which shows both the outcome and how many times the caller was answered.
 */
#include "client/vesk/VeskPassUI.h"

#include <gtest/gtest.h>

#include "client/Client.h"
#include "client/login/LoginModule.h"
#include "engine/render/Texture2D.h"
#include "screens/ModMenu.h"
#include "tests/client/vesk/VeskFixture.h"
#include "tests/support/QRDecode.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;

constexpr const char* kRegister = "/ucenter/user/register_with_username";

// The account dialog opened through the login module, as a game would, on the main stack.
class VeskPassUITest : public VeskFixture {
 protected:
  // The order matters: the base fixture comes first, then the client must finish its init before
  // the login module is asked for the dialog. A failed assertion here keeps the test body from
  // running, so the bodies can use the dialog without checking for it first.
  void SetUp() override {
    VeskFixture::SetUp();
    AnswerInit();
    ASSERT_TRUE(Until([] { return Client::IsInited(); }));
    Client::Ins->Login->Login(false, [this](JObjectRef result) { results.push_back(result); });
    Tick(2);
    ASSERT_TRUE(VeskPassUI::Ins);
  }
  // Valid only while the dialog is open, since it dereferences the instance. Fetch it anew after a
  // close and reopen rather than keeping the reference.
  static VeskPassUI& Dialog() { return *VeskPassUI::Ins; }
  static engine::GameObject* Control(const std::string& path) { return Dialog().gameObject().Find(path); }
  // Types the three register inputs and presses the register button.
  void Register(const std::string& name, const std::string& password, const std::string& check) {
    Dialog().inpRegisterUserName->SetText(name);
    Dialog().inpRegisterPassword->SetText(password);
    Dialog().inpRegisterCheck->SetText(check);
    Click(Control("Panel/Register/RegisterButton"));
    Tick();
  }

  // One entry for each answer to a login request: an object after a successful login, a null
  // reference when the dialog is closed without one.
  std::vector<JObjectRef> results;
};

TEST_F(VeskPassUITest, TheDialogOpensOnTheLoginPanelWithTheStoredCredentialsMasked) {
  EXPECT_TRUE(Dialog().goLogin->activeSelf());
  EXPECT_FALSE(Dialog().goRegister->activeSelf());
  EXPECT_FALSE(Dialog().goFindPassword->activeSelf());
  EXPECT_FALSE(Dialog().goFindPasswordButton->activeSelf());  // SupportQRCode is off
  EXPECT_EQ(Dialog().inpLoginPassword->contentType(), engine::InputField::ContentType::Password);
  Click(Control("Panel/Login/Register"));
  EXPECT_FALSE(Dialog().goLogin->activeSelf());
  EXPECT_TRUE(Dialog().goRegister->activeSelf());
  Click(Control("Panel/Register/Back"));
  EXPECT_TRUE(Dialog().goLogin->activeSelf());
  EXPECT_FALSE(Dialog().goRegister->activeSelf());
}

// The first failing rule, in order, shows its toast and nothing is sent.
TEST_F(VeskPassUITest, RegistrationInputIsCheckedBeforeAnyRequest) {
  Click(Control("Panel/Login/Register"));
  struct Case {
    const char* name;
    const char* password;
    const char* check;
    const char* toast;  // the English text of the rule's key
  };
  const char* const kNoName = "Please enter your username";         // UI_VESKPASSUI_DOLOGIN
  const char* const kNoPassword = "Please enter your password";     // UI_VESKPASSUI_DOLOGIN_1
  const char* const kNoCheck = "Please enter your password again";  // UI_VESKPASSUI_DOREGISTER
  const char* const kBadName =
      "Usernames are 6–16 letters, digits or underscores";  // UI_VESKPASSUI_DOREGISTER_1
  const char* const kBadPassword =
      "Passwords are 6–16 letters, digits or common symbols";  // UI_VESKPASSUI_DOREGISTER_2
  const char* const kMismatch = "The passwords do not match";  // UI_VESKPASSUI_DOREGISTER_3
  // Apart from the "abc" row, each row breaks a single rule, so its toast can come from that rule
  // alone: "a_name_of_17_char" is one character over the limit of 16, "short" is one under 6, and
  // "player-one" has a valid length but a hyphen.
  const Case cases[] = {
      {"", "Secret9pw", "Secret9pw", kNoName},
      {"player_one", "", "Secret9pw", kNoPassword},
      {"player_one", "Secret9pw", "", kNoCheck},
      {"abc", "bad pw", "x", kBadName},  // the name is tested before the password
      {"a_name_of_17_char", "Secret9pw", "Secret9pw", kBadName},
      {"player-one", "Secret9pw", "Secret9pw", kBadName},
      {"player_one", "has space", "has space", kBadPassword},
      {"player_one", "bang!pass", "bang!pass", kBadPassword},
      {"player_one", "short", "short", kBadPassword},
      {"player_one", "Secret9pw", "Secret9px", kMismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.password + " / " + c.check);
    Register(c.name, c.password, c.check);
    EXPECT_EQ(Toast(), c.toast);
  }
  // Checked once after the loop, so a request sent by any of the rows fails the test.
  EXPECT_EQ(server.RequestCount(kRegister), 0u);
}

// "=-_" in the password pattern is a range: the at sign, ^ and the brackets lie in it.
TEST_F(VeskPassUITest, PasswordsWithCharactersOfTheRangePassAndRegister) {
  // The password has 8 characters, so its length passes and only the symbols are in question. In
  // ASCII '=' is 0x3D and '_' is 0x5F; '@' (0x40), '[' (0x5B), ']' (0x5D) and '^' (0x5E) fall
  // between them.
  Answer(kRegister,
         R"({"code": 0, "data": {"username": "player_one", "password": "p@ss^w[]", "open_id": "o",)"
         R"( "token": "t"}})");
  Click(Control("Panel/Login/Register"));
  Register("player_one", "p@ss^w[]", "p@ss^w[]");
  ASSERT_TRUE(Until([&] { return !results.empty(); }));
  EXPECT_EQ(Forms(kRegister)[0][1], "pwd=p@ss^w[]");
  ASSERT_TRUE(results[0]);
  EXPECT_EQ(results[0]["openid"]->OptString(), "o");
  Tick();
  EXPECT_FALSE(VeskPassUI::Ins);  // a login closes the dialog
  // Closing the dialog by hand answers with null, so the close that follows a login must not add a
  // second answer.
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(VeskPassUITest, AnEmptyLoginIsRefusedWithItsToast) {
  Click(Control("Panel/Login/LoginButton"));
  EXPECT_EQ(Toast(), "Please enter your username");  // UI_VESKPASSUI_DOLOGIN
  Dialog().inpLoginUserName->SetText("player_one");
  Click(Control("Panel/Login/LoginButton"));
  EXPECT_EQ(Toast(), "Please enter your password");  // UI_VESKPASSUI_DOLOGIN_1
  EXPECT_TRUE(Dialog().goLogin->activeSelf());
  EXPECT_EQ(server.RequestCount("/ucenter/user/login_with_username"), 0u);
  // The visitor address is counted too, so an empty form must not turn into a quick login either.
  EXPECT_EQ(server.RequestCount("/ucenter/user/login_with_visitor"), 0u);
}

TEST_F(VeskPassUITest, AFailedLoginLeavesTheDialogOpenAndClosingItAnswersNoneOnce) {
  Answer("/ucenter/user/login_with_username", R"({"code": 2, "msg": "wrong password"})");
  Dialog().inpLoginUserName->SetText("player_one");
  Dialog().inpLoginPassword->SetText("Secret9pw");
  Click(Control("Panel/Login/LoginButton"));
  // The server counts the request before the client has handled the answer, so the wait also needs
  // the toast.
  ASSERT_TRUE(Until(
      [&] { return server.RequestCount("/ucenter/user/login_with_username") == 1 && !Toast().empty(); }));
  Tick(2);
  EXPECT_EQ(Toast(), "wrong password");
  ASSERT_TRUE(VeskPassUI::Ins);
  EXPECT_TRUE(results.empty());
  Click(Control("Panel/Close"));
  Tick();
  EXPECT_FALSE(VeskPassUI::Ins);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);
  // Further frames give a late second answer the chance to show up.
  Tick(3);
  EXPECT_EQ(results.size(), 1u);
}

// In a TV build a forgotten password is a code to scan: the reset page's address, on the
// find-password panel, over the login panel's own state.
TEST_F(VeskPassUITest, InTvModeTheFindPasswordPanelShowsTheResetPageAsACode) {
  // The dialog opened by the fixture came up with SupportQRCode off, so it is closed and opened
  // again under the new settings.
  Client::Ins->Config->TVMode = true;
  Client::Ins->Config->SupportQRCode = true;
  Click(Control("Panel/Close"));
  Tick();
  Client::Ins->Login->Login(false, [this](JObjectRef result) { results.push_back(result); });
  Tick(2);
  ASSERT_TRUE(VeskPassUI::Ins);
  ASSERT_TRUE(Dialog().goFindPasswordButton->activeSelf());
  Click(Control("Panel/Login/FindPassword"));
  EXPECT_TRUE(Dialog().goFindPassword->activeSelf());
  EXPECT_FALSE(Dialog().goRegister->activeSelf());
  ASSERT_TRUE(Dialog().imgQRCode->texture());
  const auto png = dir / "reset.png";
  ASSERT_TRUE(Dialog().imgQRCode->texture()->SavePng(png));
  // Decoding the saved image compares the address a phone would read, not just the presence of a
  // texture.
  EXPECT_EQ(support::DecodeQRCode(png), server.Url("/ucenter/user/reset_password.html"));
}

}  // namespace
}  // namespace PelPlugin::test
