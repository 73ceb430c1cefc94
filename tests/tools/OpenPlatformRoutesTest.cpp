// The open platform's side of the local double, driven over real HTTP on 127.0.0.1.
#include "tools/service-double/OpenPlatformRoutes.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

#include "foundation/json/JObject.h"
#include "tests/support/TempDir.h"
#include "tools/service-double/ServiceDouble.h"

namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;

// Runs the platform's routes inside a real server for each test, with a fresh database, so counts
// and accounts start from nothing.
class OpenPlatformRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<servicedouble::ServiceDouble>(dir_ / "double.db");
    auto routes = std::make_unique<servicedouble::OpenPlatformRoutes>(dir_ / "double.db");
    // Taken before the move empties the unique_ptr; the tests use it to look into the store
    // directly, and it is valid only while the server keeps the routes.
    routes_ = routes.get();
    server_->AddService(std::move(routes));
    ASSERT_TRUE(server_->Start());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(std::chrono::seconds(5));
  }

  // Posts `form` (an encoded body, fields in the order written) and parses the answer.
  JObjectRef Post(const std::string& path, const std::string& form) {
    // The body goes out as a plain string because httplib::Params would not keep the written order
    // of the fields, and the tests below depend on that order.
    auto result = client_->Post(path, form, "application/x-www-form-urlencoded");
    if (!result) return nullptr;
    return JObject::OptParse(result->body);
  }
  std::string Get(const std::string& path) {
    auto result = client_->Get(path);
    // The marker text makes a later search for page content fail and shows up in the failure
    // message.
    return result ? result->body : "<transfer failed>";
  }

  // Declared first and so destroyed last: the client and the server are gone before the directory
  // with their database is removed.
  support::TempDir dir_{"open-platform", support::TempDir::Contents::Peers};
  std::unique_ptr<servicedouble::ServiceDouble> server_;
  servicedouble::OpenPlatformRoutes* routes_ = nullptr;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(OpenPlatformRoutesTest, AVisitorKeepsOneAccountPerDeviceAndEachLoginANewSession) {
  const JObjectRef first =
      Post("/ucenter/user/login_with_visitor", "appid=app-7&device=dev-1&version=1000000");
  ASSERT_TRUE(first);
  // The fallback differs from the expected value, so a missing code fails the check instead of
  // passing as success.
  EXPECT_EQ(first["code"]->OptInt(-1), 0);
  const JObjectRef data = first["data"]->OptObject();
  EXPECT_TRUE(data["username"]->OptString().starts_with("guest_"));
  EXPECT_GE(data["password"]->OptString().size(), 6u);
  EXPECT_FALSE(data["open_id"]->OptString().empty());
  const JObjectRef again =
      Post("/ucenter/user/login_with_visitor", "appid=app-7&device=dev-1&version=1000000");
  // The same device gets its account back, but with a new token, so the name must match and the
  // token must differ.
  EXPECT_EQ(again["data"]["username"]->OptString(), data["username"]->OptString());
  EXPECT_NE(again["data"]["token"]->OptString(), data["token"]->OptString());
  const JObjectRef other =
      Post("/ucenter/user/login_with_visitor", "appid=app-7&device=dev-2&version=1000000");
  EXPECT_NE(other["data"]["username"]->OptString(), data["username"]->OptString());
  // Three logins from two devices leave two accounts.
  EXPECT_EQ(routes_->store().Count("accounts"), 2);

  // The visitor's generated credentials sign it in by name, and its page names it.
  const JObjectRef byName =
      Post("/ucenter/user/login_with_username", "username=" + data["username"]->OptString() +
                                                    "&pwd=" + data["password"]->OptString() +
                                                    "&appid=app-7&device=dev-1&version=1000000");
  EXPECT_EQ(byName["code"]->OptInt(-1), 0);
  // The page takes its token inside a JSON object in the query, whose quotes and braces have to be
  // encoded.
  const std::string page =
      Get("/user/my.html?data=" + httplib::detail::encode_query_param(
                                      R"({"token":")" + byName["data"]["token"]->OptString() + "\"}"));
  EXPECT_NE(page.find(data["username"]->OptString()), std::string::npos) << page;
}

// The cases share one store and run in order: the first registers player_one, which the duplicate
// registration and the later logins by name rely on.
TEST_F(OpenPlatformRoutesTest, RegistrationAndLoginAnswerAsTheClientExpects) {
  struct Case {
    const char* path;
    const char* form;
    int code;  // 0: signed in
  };
  // The refusals are, by code: 405 for a name already taken, 403 for the name "abc", 404 for a
  // password with a space (the "+" decodes to one), 402 for a wrong password, and 400 for fields
  // in another order than the accepted requests use.
  const Case cases[] = {
      {"/ucenter/user/register_with_username",
       "username=player_one&pwd=S3cret%40pw&appid=a&device=d&version=1000000", 0},
      {"/ucenter/user/register_with_username",
       "username=player_one&pwd=Other9pw&appid=a&device=d&version=1000000", 405},
      {"/ucenter/user/register_with_username", "username=abc&pwd=Other9pw&appid=a&device=d&version=1000000",
       403},
      {"/ucenter/user/register_with_username",
       "username=player_two&pwd=has+space&appid=a&device=d&version=1000000", 404},
      {"/ucenter/user/login_with_username",
       "username=player_one&pwd=S3cret%40pw&appid=a&device=d&version=1000000", 0},
      {"/ucenter/user/login_with_username",
       "username=player_one&pwd=wrong9pw&appid=a&device=d&version=1000000", 402},
      {"/ucenter/user/login_with_username",
       "pwd=S3cret%40pw&username=player_one&appid=a&device=d&version=1000000", 400},
      {"/ucenter/user/login_with_visitor", "device=d&appid=a&version=1000000", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.form);
    const JObjectRef answer = Post(c.path, c.form);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer["code"]->OptInt(-1), c.code);
    if (c.code == 0) {
      EXPECT_EQ(answer["data"]["username"]->OptString(), "player_one");
      // The password comes back decoded: "%40" was sent for "@".
      EXPECT_EQ(answer["data"]["password"]->OptString(), "S3cret@pw");
    } else {
      EXPECT_FALSE(answer["msg"]->OptString().empty());
    }
  }
  // What it received is stored, the password left out.
  const auto logins = routes_->store().RequestFields("/ucenter/user/login_with_username");
  // Refused requests are stored too: the good login, the wrong password and the wrong field order
  // make three.
  ASSERT_EQ(logins.size(), 3u);
  EXPECT_EQ(logins[0],
            R"({"username":"player_one","pwd":"***","appid":"a","device":"d","version":"1000000"})");
}

TEST_F(OpenPlatformRoutesTest, TheHouseAdsRewardIsGrantedOncePerDevice) {
  const JObjectRef ad = Post("/api/Adv/get_adv", "app_id=app-7&udid=dev-1");
  ASSERT_TRUE(ad);
  // Success is 1 on these routes, while the account routes answer 0.
  EXPECT_EQ(ad["code"]->OptInt(-1), 1);
  const JObjectRef record = ad["data"]->OptObject();
  // Comparing whole vectors checks the order of the members as well as their names.
  EXPECT_EQ(record->Keys(), (std::vector<std::string_view>{"id", "type", "url", "img", "rewarded"}));
  // The reward checks use the opposite of the expected value as fallback, so a missing member
  // fails them.
  EXPECT_FALSE(record["rewarded"]->OptBool(true));
  auto picture = client_->Get("/ads/1.png");
  ASSERT_TRUE(picture);
  // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the offset of one.
  EXPECT_EQ(picture->body.substr(1, 3), "PNG");

  const std::string claim = "app_id=app-7&udid=dev-1&adv_id=" + std::to_string(record["id"]->OptInt(0));
  // The identical claim is sent twice: the first grants the reward, the second is answered without
  // one.
  EXPECT_TRUE(Post("/api/Adv/get_adv_reward", claim)["data"]["reward"]->OptBool(false));
  EXPECT_FALSE(Post("/api/Adv/get_adv_reward", claim)["data"]["reward"]->OptBool(true));
  // The ad now shows as rewarded for dev-1 and still not for dev-2, so the state belongs to the
  // device.
  EXPECT_TRUE(Post("/api/Adv/get_adv", "app_id=app-7&udid=dev-1")["data"]["rewarded"]->OptBool(false));
  EXPECT_FALSE(Post("/api/Adv/get_adv", "app_id=app-7&udid=dev-2")["data"]["rewarded"]->OptBool(true));
  // With udid ahead of app_id the claim is refused. The fallback is 1 here because the check is
  // for inequality, so a missing code fails it.
  EXPECT_NE(Post("/api/Adv/get_adv_reward", "udid=dev-1&app_id=app-7&adv_id=1")["code"]->OptInt(1), 1);
  // Of the three claims sent, only the granted one left a row.
  EXPECT_EQ(routes_->store().Count("rewards"), 1);
}

}  // namespace
