// Where the login module sends each operation: to the plug-in when the build has no publisher
// accounts, to the account dialog and the user-centre page when it has.
#include "client/login/LoginModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/vesk/VeskPassUI.h"
#include "tests/client/vesk/VeskFixture.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JObjectRef;

class LoginModuleTest : public VeskFixture {
 protected:
  void StartClient(const std::string& nativeConfig) {
    plugin->Answer(1, R"({"Config": )" + nativeConfig + "}");
    ASSERT_TRUE(Until([] { return Client::IsInited(); }));
    calls.clear();
  }
  static LoginModule& Login() { return *Client::Ins->Login; }
  // The plug-in calls made since the client started.
  std::vector<std::string> Calls() const { return calls; }
  // The callback id of the plug-in's last "login(...,id)" call, 0 when there was none.
  int LastLoginId() const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (!it->starts_with("login(")) continue;
      return std::stoi(it->substr(it->rfind(',') + 1));
    }
    return 0;
  }
};

TEST_F(LoginModuleTest, WithoutPublisherAccountsEveryOperationIsThePluginsAndItsAnswerPassesUnchanged) {
  StartClient("{}");
  const struct {
    bool isAuto;
    const char* call;
  } logins[] = {{true, R"(login({"autoVisitor":true},)"}, {false, R"(login({"autoVisitor":false},)"}};
  for (const auto& login : logins) {
    SCOPED_TRACE(login.call);
    calls.clear();
    std::vector<JObjectRef> answers;
    Login().Login(login.isAuto, [&](JObjectRef r) { answers.push_back(r); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].starts_with(login.call)) << calls[0];
    plugin->Answer(LastLoginId(), R"({"uid": "u-1", "token": "t-1", "extra": [1, 2]})");
    Tick();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->ToString(), R"({"uid":"u-1","token":"t-1","extra":[1,2]})");
  }
  EXPECT_FALSE(VeskPassUI::Ins);

  calls.clear();
  Login().Logout();
  Login().OpenUserCenter();
  Tick();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"logout", "openUserCenter"}));
}

TEST_F(LoginModuleTest, WithPublisherAccountsLoginOpensTheDialogAndLogoutIsStillThePluginsOne) {
  StartClient(R"({"UseVesk": true, "VeskAppID": "app-7"})");
  std::vector<JObjectRef> answers;
  Login().Login(true, [&](JObjectRef r) { answers.push_back(r); });
  Tick(2);
  ASSERT_TRUE(VeskPassUI::Ins);
  Login().Logout();
  Tick();
  const std::vector<std::string> made = Calls();
  EXPECT_EQ(std::count(made.begin(), made.end(), "logout"), 1);
  EXPECT_EQ(
      std::count_if(made.begin(), made.end(), [](const std::string& c) { return c.starts_with("login("); }),
      0);
  EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace PelPlugin::test
