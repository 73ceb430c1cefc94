/*
 * Checks how accounts sign in against a local HTTP server that plays the publisher's open
 * platform: what is sent, what the game gets back, what stays stored, what the player sees and
 * what is logged. Every case answers the plug-in's init, which switches these accounts on and sets
 * the app id, then plays frames until the client is initialised. The automatic login is part of
 * that start, so credentials and routes it needs must be in place before the init answer. Logins
 * asked for directly come after it and report through a callback. The checks then read the
 * recorded form fields and the static state of VeskPassLogin.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/Client.h"
#include "client/login/LoginModule.h"
#include "client/vesk/VeskPassLogin.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "tests/client/vesk/VeskFixture.h"
#include "tests/support/FileText.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;

constexpr const char* kVisitor = "/ucenter/user/login_with_visitor";
constexpr const char* kLogin = "/ucenter/user/login_with_username";

class VeskPassLoginTest : public VeskFixture {
 protected:
  // Call this before AnswerInit: the automatic login reads the stored pair while the client
  // starts.
  void StoreCredentials(const std::string& name, const std::string& password) {
    VeskPassLogin::SetUsername(name);
    VeskPassLogin::SetPassword(password);
  }
  // Looked up afresh on each call, so nothing holds on to a module across RestartGame; null while
  // there is no client.
  static LoginModule* Login() { return Client::Ins ? Client::Ins->Login.get() : nullptr; }
};

TEST_F(VeskPassLoginTest, WithNothingStoredTheClientInitialisesWithoutARequestAndNoLoginData) {
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  EXPECT_EQ(server.RequestCount("/ucenter/user/login_with_username"), 0u);
  EXPECT_EQ(server.RequestCount("/ucenter/user/login_with_visitor"), 0u);
  ASSERT_NE(Login(), nullptr);
  EXPECT_FALSE(Login()->LoginData);
  EXPECT_EQ(VeskPassLogin::AppID, "app-7");
}

TEST_F(VeskPassLoginTest, StoredCredentialsLogInAtStartAndTheClientWaitsForTheAnswer) {
  StoreCredentials("player_one", "s3cret@pw");
  // The 300 ms delay opens a window in which the server has counted the request but not answered
  // it. The check that the client is not yet initialised falls into that window; an immediate
  // answer would make it a race.
  server.Post(kLogin, server.Delayed(std::chrono::milliseconds(300), [](const httplib::Request&,
                                                                        httplib::Response& r) {
    r.set_content(R"({"code": 0, "data": {"username": "player_one", "password": "s3cret@pw",)"
                  R"( "open_id": "oid-9", "token": "tok-9"}})",
                  "application/json");
  }));
  AnswerInit();
  ASSERT_TRUE(Until([&] { return server.RequestCount(kLogin) == 1; }));
  EXPECT_FALSE(Client::IsInited());  // the login module has not completed yet
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));

  const auto forms = Forms(kLogin);
  ASSERT_EQ(forms.size(), 1u);
  const std::string device = NativeModule::GetDeviceID();
  // Forms decodes each field, so the "@" of the password compares in plain form however it was
  // sent. The vector comparison fixes the order of the fields as well as their values.
  EXPECT_EQ(forms[0], (std::vector<std::string>{"username=player_one", "pwd=s3cret@pw", "appid=app-7",
                                                "device=" + device, "version=1000000"}));
  const JObjectRef data = Login()->LoginData;
  ASSERT_TRUE(data);
  // Compared as text, so the key order counts too. The user name and password in the answer must
  // not appear in what the game receives.
  EXPECT_EQ(data->ToString(), R"({"type":"vesk","appid":"app-7","openid":"oid-9","token":"tok-9"})");
  EXPECT_EQ(VeskPassLogin::OpenID, "oid-9");
  EXPECT_EQ(VeskPassLogin::Token, "tok-9");
}

TEST_F(VeskPassLoginTest, AFailedAutomaticLoginLeavesNoLoginDataAndTheClientGoesOn) {
  StoreCredentials("player_one", "s3cret@pw");
  Answer(kLogin, R"({"code": 2, "msg": "wrong password"})");
  AnswerInit();
  // Initialisation has to complete on a refusal too, or a wrong stored password would keep the
  // player out of the game.
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  EXPECT_FALSE(Login()->LoginData);
  EXPECT_EQ(Toast(), "wrong password");
  EXPECT_EQ(VeskPassLogin::Username(), "player_one");  // a refusal changes nothing stored
  EXPECT_EQ(VeskPassLogin::Password(), "s3cret@pw");
}

TEST_F(VeskPassLoginTest, AVisitorAccountsCredentialsServeTheNextStartsAutomaticLogin) {
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  Answer(kVisitor, R"({"code": 0, "data": {"username": "guest_4711", "password": "Gx-19_a",)"
                   R"( "open_id": "oid-1", "token": "tok-1"}})");
  JObjectRef result;
  bool answered = false;
  // The callback writes to locals by reference, so the test must wait for it before it leaves the
  // scope. The separate flag is needed because a failed login also calls back, with a null result.
  VeskPassLogin::QuickLogin([&](JObjectRef r) {
    result = r;
    answered = true;
  });
  ASSERT_TRUE(Until([&] { return answered; }));
  ASSERT_TRUE(result);
  EXPECT_EQ(result["openid"]->OptString(), "oid-1");
  const auto forms = Forms(kVisitor);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0], (std::vector<std::string>{"appid=app-7", "device=" + NativeModule::GetDeviceID(),
                                                "version=1000000"}));

  // The next start of the game signs the visitor in with what the service handed out.
  Answer(kLogin, R"({"code": 0, "data": {"open_id": "oid-1", "token": "tok-2"}})");
  // The login route is already set here, since the automatic login of the new start will use it.
  // The restart takes a few frames, hence the ticks before the client is looked at again.
  Client::Ins->RestartGame();
  Tick(3);
  ASSERT_TRUE(Client::Ins);
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  const auto logins = Forms(kLogin);
  // One form in total: the first start had nothing stored and sent none, so this one belongs to
  // the second start.
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0][0], "username=guest_4711");
  EXPECT_EQ(logins[0][1], "pwd=Gx-19_a");
  ASSERT_TRUE(Login()->LoginData);
  EXPECT_EQ(Login()->LoginData["token"]->OptString(), "tok-2");
}

TEST_F(VeskPassLoginTest, AnAnswerWithoutDataSignsInWithEmptyIdsAndKeepsTheStoredCredentials) {
  StoreCredentials("player_one", "s3cret@pw");
  // Code 0 alone counts as success. With no "data" there are no ids to take, and the missing user
  // name and password must not overwrite the stored ones with empty text.
  Answer(kLogin, R"({"code": 0})");
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  ASSERT_TRUE(Login()->LoginData);
  EXPECT_EQ(Login()->LoginData->ToString(), R"({"type":"vesk","appid":"app-7","openid":"","token":""})");
  EXPECT_EQ(VeskPassLogin::Username(), "player_one");
  EXPECT_EQ(VeskPassLogin::Password(), "s3cret@pw");
}

// Failures of the name login: the toast says why, nothing is signed in, nothing stored changes.
TEST_F(VeskPassLoginTest, FailuresShowTheirToastAndSignInNoOne) {
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  support::RefusingPort refusing;
  // GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK and GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK_1
  const std::string kRefused = "Request failed. Please try again later";
  const std::string kUnreachable = "Network error. Check your connection and try again";
  struct Case {
    const char* what;
    std::string base;  // the open platform's address
    int status;
    const char* body;
    std::string toast;
  };
  // A message, when there is one, becomes the toast; a missing, empty or null one gives the
  // general refusal. An answer without "code" is a refusal too, so {"msg": "odd"} shows "odd".
  // Status 500 shows the network text although the server did answer. In the last case nothing
  // reaches the server, so its status and body go unused.
  const Case cases[] = {
      {"refused with a message", server.Url(""), 200, R"({"code": 1, "msg": "账号不存在"})", "账号不存在"},
      {"refused without a message", server.Url(""), 200, R"({"code": 7})", kRefused},
      {"refused with an empty message", server.Url(""), 200, R"({"code": 7, "msg": ""})", kRefused},
      {"refused with a null message", server.Url(""), 200, R"({"code": 7, "msg": null})", kRefused},
      {"no code", server.Url(""), 200, R"({"msg": "odd"})", "odd"},
      {"not an object", server.Url(""), 200, "[1, 2]", kRefused},
      {"server error", server.Url(""), 500, "{}", kUnreachable},
      {"connection refused", refusing.Url(""), 200, "{}", kUnreachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.base);
    // The route is set again for each case and the latest handler must win. It keeps a reference
    // to the case, which is sound because the array outlives the loop.
    server.Post(kLogin, [&c](const httplib::Request&, httplib::Response& r) {
      r.status = c.status;
      r.set_content(c.body, "application/json");
    });
    bool answered = false;
    JObjectRef result;
    VeskPassLogin::Login("player_one", "s3cret@pw", [&](JObjectRef r) {
      result = r;
      answered = true;
    });
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(Toast(), c.toast);
    EXPECT_EQ(VeskPassLogin::Username(), "");
  }
}

// With request logging on, the log and the data directory hold no password and no token.
TEST_F(VeskPassLoginTest, NoPasswordOrTokenReachesTheLogOrAnyFileInTheClear) {
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  Client::Ins->Config->Log = true;
  Answer(kVisitor, R"({"code": 0, "data": {"username": "guest_4711", "password": "Pw9Secret",)"
                   R"( "open_id": "oid-1", "token": "Tok9Session"}})");
  bool answered = false;
  VeskPassLogin::QuickLogin([&](JObjectRef) { answered = true; });
  ASSERT_TRUE(Until([&] { return answered; }));
  // Without this reset the flag from the visitor login would end the next wait at once, before the
  // name login is answered.
  answered = false;
  Answer(kLogin, R"({"code": 0, "data": {"open_id": "oid-1", "token": "Tok9Session"}})");
  VeskPassLogin::Login("guest_4711", "Pw9Secret", [&](JObjectRef) { answered = true; });
  ASSERT_TRUE(Until([&] { return answered; }));
  // Shows that the password really was stored, so the search through the files below is not passed
  // merely because nothing was written.
  EXPECT_EQ(VeskPassLogin::Password(), "Pw9Secret");

  const std::string device = NativeModule::GetDeviceID();
  // The three flags prove that the expected lines were logged at all; an empty log would pass the
  // searches for secrets.
  bool quickLine = false;
  bool loginLine = false;
  bool answerLine = false;
  for (const std::string& line : Logged()) {
    EXPECT_EQ(line.find("Pw9Secret"), std::string::npos) << line;
    EXPECT_EQ(line.find("Tok9Session"), std::string::npos) << line;
    quickLine |= line == "[VeskPass] QuickLogin: AppID=app-7 Device=" + device + " Version=1000000";
    loginLine |= line.starts_with("[VeskPass] Login") && line.find("guest_4711") != std::string::npos;
    answerLine |= line.starts_with("[VeskPass] OnLogin: ") && line.find("oid-1") != std::string::npos;
  }
  EXPECT_TRUE(quickLine);
  EXPECT_TRUE(loginLine);
  EXPECT_TRUE(answerLine);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
    if (!entry.is_regular_file()) continue;
    const std::string content = support::ReadFile(entry.path());
    EXPECT_EQ(content.find("Pw9Secret"), std::string::npos) << entry.path();
    EXPECT_EQ(content.find("Tok9Session"), std::string::npos) << entry.path();
  }
}

TEST_F(VeskPassLoginTest, TheUserCentreAddressCarriesTheAccountAsEncodedJson) {
  AnswerInit();
  ASSERT_TRUE(Until([] { return Client::IsInited(); }));
  // Left unencoded, "&" would end the data parameter and "#" would start the fragment, cutting the
  // JSON short.
  VeskPassLogin::SetUsername("a&b#c");
  VeskPassLogin::OpenID = "oid-1";
  VeskPassLogin::Token = "tok-1";
  const std::string url = VeskPassLogin::UserCenterAddress();
  // WriteSettings with one address puts the user centre under "/centre" of the same server.
  const std::string prefix = server.Url("/centre/user/my.html?data=");
  ASSERT_TRUE(url.starts_with(prefix)) << url;
  const std::string data = url.substr(prefix.size());
  EXPECT_EQ(data.find_first_of("&#{}\""), std::string::npos) << data;
  // Decoding must give back the exact JSON, with "a&b#c" whole and the fields in this order.
  EXPECT_EQ(httplib::detail::decode_url(data, true),
            R"({"appid":"app-7","device":")" + NativeModule::GetDeviceID() +
                R"(","openid":"oid-1","token":"tok-1","username":"a&b#c","redirect":false})");
}

}  // namespace
}  // namespace PelPlugin::test
