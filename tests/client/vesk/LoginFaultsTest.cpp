// The account requests against the service double while it misbehaves: it answers an HTTP error,
// stalls past the client's 20-second timeout, cuts the connection halfway through the answer, or
// answers something of the wrong shape (the game centre's error envelope, with no "code"); then it
// comes back. Whatever the fault, the player is told by the toast, the busy indicator goes, nothing
// is stored from the failed attempt and nothing stored is lost, and the next attempt signs in.
//
// The game's log and files are looked through for the double's passwords and tokens when the
// data directory goes (TempDir), with the request log switched on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "client/login/LoginModule.h"
#include "client/vesk/VeskPassLogin.h"
#include "client/vesk/VeskPassUI.h"
#include "engine/net/WebRequests.h"
#include "screens/WaitTip.h"
#include "tests/client/vesk/VeskFixture.h"
#include "tests/support/Secrets.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/ServiceDouble.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;
using Mode = servicedouble::Faults::Mode;

struct Fault {
  const char* name;
  Mode mode;
  bool handled;       // the double acted on the request (made the account) before misbehaving
  const char* toast;  // the toast the player sees, in English
};

// GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK_1 and GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK
constexpr const char* kUnreachable = "Network error. Check your connection and try again";
constexpr const char* kRefused = "Request failed. Please try again later";

const Fault kFaults[] = {
    {"HTTP error", Mode::Error, false, kUnreachable},
    {"stall past the timeout", Mode::Stall, true, kUnreachable},
    {"connection cut halfway", Mode::Cut, true, kUnreachable},
    {"answer of the wrong shape", Mode::Reject, false, kRefused},
};

struct Credentials {
  std::string username;
  std::string password;
  bool operator==(const Credentials&) const = default;
};

class LoginFaultsTest : public VeskFixture {
 protected:
  void Prepare() override {
    VeskFixture::Prepare();
    services = servicedouble::MakeServiceDouble(peers / "services.db");
    ASSERT_TRUE(services->Start());
    WriteSettings(services->BaseUrl(), services->BaseUrl());
  }
  void TearDown() override {
    VeskFixture::TearDown();
    services.reset();
  }

  // The client started as the game starts it, with the publisher's accounts and the request log on.
  void StartClient() {
    ASSERT_TRUE(Client::Ins);
    Client::Ins->Config->Log = true;
    AnswerInit();
  }
  void RestartClient() {
    Client::Ins->RestartGame();
    Tick(3);
    StartClient();
  }

  // An account on the double, made the way any other client would make it.
  Credentials Account(const std::string& username, const std::string& password) {
    const Credentials account{username, support::Secret(password)};
    httplib::Client client("127.0.0.1", services->port());
    // The double takes the fields in this order only.
    const auto answer = client.Post("/ucenter/user/register_with_username",
                                    "username=" + account.username + "&pwd=" + account.password +
                                        "&appid=app-7&device=elsewhere&version=1000000",
                                    "application/x-www-form-urlencoded");
    EXPECT_TRUE(answer && answer->body.find("\"code\":0") != std::string::npos);
    return account;
  }

  static Credentials Stored() { return {VeskPassLogin::Username(), VeskPassLogin::Password()}; }

  // The dialog, opened through the login module as a game opens it; its answers go to `results`.
  void OpenDialog() {
    Client::Ins->Login->Login(false, [this](JObjectRef result) { results.push_back(result); });
    Tick(2);
    ASSERT_TRUE(VeskPassUI::Ins);
  }
  static void Press(const std::string& control) { Click(VeskPassUI::Ins->gameObject().Find(control)); }
  static void Type(const std::string& input, const std::string& text) {
    VeskPassUI::Ins->gameObject().Find(input)->GetComponent<engine::InputField>()->SetText(text);
  }

  static bool Waiting() {
    return bombclear::WaitTip::Ins && bombclear::WaitTip::Ins->gameObject().activeSelf();
  }
  static void ClearToast() {
    if (bombclear::CommonTip::Ins && bombclear::CommonTip::Ins->Content)
      bombclear::CommonTip::Ins->Content->SetText("");
  }

  // The client initialised, and its requests of the start (the house ad) answered, so that a fault
  // meets the request the case makes.
  void StartIdleClient() {
    StartClient();
    ASSERT_TRUE(Until([] { return Client::IsInited(); }));
    ASSERT_TRUE(Until([] { return engine::WebRequests::runningCount() == 0; }));
  }

  // The next `count` service requests misbehave as `fault`.
  void Misbehave(const Fault& fault, int count = 1,
                 std::chrono::milliseconds stall = std::chrono::minutes(1)) {
    faulted = count;
    stalledBefore = services->store().RequestsWithFault("", "stall");
    services->faults().Set(fault.mode, count, stall);
  }
  // Plays frames until `done`. Frames take no game time, so no request times out on a busy
  // machine, except that stalled requests are let run past their timeout once the double holds them.
  bool Await(const Fault& fault, const std::function<bool()>& done) {
    if (fault.mode == Mode::Stall) {
      const auto stalled = [&] {
        return services->store().RequestsWithFault("", "stall") == stalledBefore + faulted;
      };
      if (!Until(stalled)) return false;
      Tick(1, 21.0f);
    }
    return Until(done);
  }

  // The user centre's page for the address the client would open.
  std::string UserCentrePage() {
    const std::string url = VeskPassLogin::UserCenterAddress();
    httplib::Client browser("127.0.0.1", services->port());
    const auto page = browser.Get(url.substr(services->BaseUrl().size()));
    return page ? page->body : "(no page: " + url + ")";
  }

  // What must hold after an attempt the fault spoiled.
  static void ExpectFailedAttempt(const Fault& fault, const Credentials& storedBefore) {
    EXPECT_EQ(Toast(), fault.toast);
    EXPECT_EQ(Stored(), storedBefore);
  }

  // Presses `button` of the dialog while the service misbehaves as `fault`: the toast says why, the
  // busy indicator goes, nothing stored or signed in changes and the dialog stays for another try.
  void FailedAttempt(const Fault& fault, const std::string& button) {
    const Credentials before = Stored();
    const std::string tokenBefore = VeskPassLogin::Token;
    ClearToast();
    Misbehave(fault);
    Press(button);
    EXPECT_TRUE(Waiting());
    ASSERT_TRUE(Await(fault, [] { return !Waiting(); }));
    ExpectFailedAttempt(fault, before);
    EXPECT_EQ(VeskPassLogin::Token, tokenBefore);
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(VeskPassUI::Ins);
  }

  support::TempDir peers{"bombclear-login-double", support::TempDir::Contents::Peers};
  std::unique_ptr<servicedouble::ServiceDouble> services;
  std::int64_t stalledBefore = 0;
  int faulted = 0;
  std::vector<JObjectRef> results;
};

TEST_F(LoginFaultsTest, AVisitorLoginThatFailsChangesNothingAndTheNextOneSignsIn) {
  StartIdleClient();
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    OpenDialog();
    ASSERT_NO_FATAL_FAILURE(FailedAttempt(fault, "Panel/Login/QuickLogin"));

    Press("Panel/Login/QuickLogin");
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_TRUE(results[0]);
    EXPECT_TRUE(results[0]["token"]->OptString().starts_with("dbltok"));
    EXPECT_TRUE(VeskPassLogin::Username().starts_with("guest_"));
    EXPECT_TRUE(VeskPassLogin::Password().starts_with("dblpw"));
    EXPECT_FALSE(Waiting());
    Tick();
    EXPECT_FALSE(VeskPassUI::Ins);
    results.clear();
  }
}

// Each failed attempt types another account than the one signed in: nothing of it may be kept,
// and the signed-in session, which the user centre opens on, stays.
TEST_F(LoginFaultsTest, ANameLoginThatFailsKeepsTheSignedInAccountAndTheNextOneSignsIn) {
  StartIdleClient();
  const Credentials accounts[] = {Account("first_player", "First7Pw"), Account("second_player", "Second7Pw")};
  VeskPassLogin::SetUsername(accounts[0].username);
  VeskPassLogin::SetPassword(accounts[0].password);
  OpenDialog();
  Press("Panel/Login/LoginButton");  // the stored credentials fill the inputs
  ASSERT_TRUE(Until([&] { return !results.empty(); }));
  ASSERT_TRUE(results[0]);
  results.clear();

  int signedIn = 0;
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    const Credentials& other = accounts[1 - signedIn];
    OpenDialog();
    Type("Panel/Login/UserName", other.username);
    Type("Panel/Login/Password", other.password);
    ASSERT_NO_FATAL_FAILURE(FailedAttempt(fault, "Panel/Login/LoginButton"));
    EXPECT_NE(UserCentrePage().find("User name: " + accounts[signedIn].username), std::string::npos);

    Press("Panel/Login/LoginButton");
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(Stored(), other);
    EXPECT_FALSE(Waiting());
    signedIn = 1 - signedIn;
    EXPECT_NE(UserCentrePage().find("User name: " + accounts[signedIn].username), std::string::npos);
    Tick();
    results.clear();
  }
}

// A registration the double made before the answer was lost cannot be made again: the player is
// told the name is taken and signs in with it.
TEST_F(LoginFaultsTest, ARegistrationThatFailsStoresNothingAndThePlayerGetsTheAccount) {
  StartIdleClient();
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    const std::string n = std::to_string(&fault - kFaults);
    const Credentials account{"new_player_" + n, support::Secret("Fresh7Pw_" + n)};
    OpenDialog();
    Press("Panel/Login/Register");
    Type("Panel/Register/UserName", account.username);
    Type("Panel/Register/Password", account.password);
    Type("Panel/Register/Check", account.password);
    ASSERT_NO_FATAL_FAILURE(FailedAttempt(fault, "Panel/Register/RegisterButton"));

    ClearToast();
    Press("Panel/Register/RegisterButton");
    ASSERT_TRUE(Until([] { return !Waiting(); }));
    if (fault.handled) {
      EXPECT_EQ(Toast(), "the user name is taken");
      EXPECT_TRUE(results.empty());
      Press("Panel/Register/Back");
      Type("Panel/Login/UserName", account.username);
      Type("Panel/Login/Password", account.password);
      Press("Panel/Login/LoginButton");
    }
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_TRUE(results[0]);
    EXPECT_EQ(Stored(), account);
    Tick();
    EXPECT_FALSE(VeskPassUI::Ins);
    results.clear();
  }
}

// A transport fault at start must not cost the player the account: the stored credentials stay and
// the next start signs in with them.
TEST_F(LoginFaultsTest, AnAutomaticLoginThatFailsKeepsTheStoredCredentialsForTheNextStart) {
  const Credentials account = Account("stored_player", "Stored7Pw");
  VeskPassLogin::SetUsername(account.username);
  VeskPassLogin::SetPassword(account.password);
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    ClearToast();
    // The start's house-ad request races the login's: both misbehave, whichever comes first.
    Misbehave(fault, 2);
    StartClient();
    ASSERT_TRUE(Await(fault, [] { return Client::IsInited(); }));
    EXPECT_FALSE(Client::Ins->Login->LoginData);
    ExpectFailedAttempt(fault, account);

    RestartClient();
    ASSERT_TRUE(Until([] { return Client::IsInited(); }));
    ASSERT_TRUE(Client::Ins->Login->LoginData);
    EXPECT_TRUE(Client::Ins->Login->LoginData["token"]->OptString().starts_with("dbltok"));
    EXPECT_EQ(Stored(), account);
    Client::Ins->RestartGame();  // the next fault meets a fresh start
    Tick(3);
  }
}

// The player was told the visitor login failed: its answer, coming after all once the request has
// timed out, must neither sign anyone in nor store the account it carries.
TEST_F(LoginFaultsTest, AnAnswerAfterTheTimeoutChangesNothing) {
  StartIdleClient();
  OpenDialog();
  const Fault& stall = kFaults[1];
  ASSERT_EQ(stall.mode, Mode::Stall);
  Misbehave(stall, 1, std::chrono::milliseconds(1500));
  Press("Panel/Login/QuickLogin");
  ASSERT_TRUE(Await(stall, [] { return !Waiting(); }));
  ExpectFailedAttempt(stall, Credentials{});
  const auto answered = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  ASSERT_TRUE(Until([&] { return std::chrono::steady_clock::now() > answered; }));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(Stored(), Credentials{});
  EXPECT_EQ(VeskPassLogin::Token, "");
  EXPECT_TRUE(VeskPassUI::Ins);
  for (const std::string& line : Logged()) EXPECT_FALSE(line.starts_with("[VeskPass] OnLogin: ")) << line;
}

// A game may sign the player in without the dialog. The busy indicator takes the player's taps, so
// it must go with the answer, whether the service signs the player in or fails.
TEST_F(LoginFaultsTest, WithoutTheDialogTheBusyIndicatorGoesWithTheAnswer) {
  StartIdleClient();
  const struct {
    const char* what;
    std::function<void(LoginCallback)> call;
    std::optional<Mode> fault;
  } cases[] = {
      {"visitor login", [](LoginCallback cb) { VeskPassLogin::QuickLogin(std::move(cb)); }, {}},
      {"visitor login, HTTP error", [](LoginCallback cb) { VeskPassLogin::QuickLogin(std::move(cb)); },
       Mode::Error},
      {"registration",
       [](LoginCallback cb) {
         VeskPassLogin::Register("direct_player", support::Secret("Direct7Pw"), std::move(cb));
       },
       {}},
      {"registration, connection cut",
       [](LoginCallback cb) {
         VeskPassLogin::Register("cut_player", support::Secret("Direct7Cut"), std::move(cb));
       },
       Mode::Cut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fault) services->faults().Set(*c.fault, 1);
    bool answered = false;
    JObjectRef result;
    c.call([&](JObjectRef r) {
      answered = true;
      result = r;
    });
    EXPECT_TRUE(Waiting());
    ASSERT_TRUE(Until([&] { return answered; }));
    EXPECT_EQ(static_cast<bool>(result), !c.fault);
    EXPECT_FALSE(Waiting());
  }
}

}  // namespace
}  // namespace PelPlugin::test
