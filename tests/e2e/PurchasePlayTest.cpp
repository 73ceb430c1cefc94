// A test purchase in the running game against the local service double: the developer's purchase
// of a catalogue product shows the desktop plug-in's test store over the game, and the player's
// tap on its buttons decides what the purchase delivers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/PurchaseOnStart.h"
#include "client/Client.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/FileText.h"
#include "tools/service-double/ServiceDouble.h"

namespace bombclear::e2e {
namespace {

using PelPlugin::Client;

class PurchasePlayTest : public GameFixture {
 protected:
  void SetUp() override {
    services = servicedouble::MakeServiceDouble(files / "services.db");
    ASSERT_TRUE(services->Start());
    // Handed out (and so replaced by []) to the paid-results request of the client's start.
    services->store().SetSetting("payResults", R"([{"payload":["handed out at start"],"count":1}])");
    // The build's settings with the services at the double.
    PelPlugin::BuildSettings::UseFile(WriteSettingsForDouble(files / "settings.json", services->BaseUrl()));
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    engine::Log::SetSink(&PurchasePlayTest::Record, this);
    // The client's start asked for paid results; those set from here on wait for the purchase.
    ASSERT_TRUE(WaitFor([this] {
      return Client::IsInited() && services->store().RequestParams("Order.GetPayResult").size() == 1 &&
             services->store().Setting("payResults") == "[]";
    }));
    services->store().SetSetting("payResults", R"([{"payload":[{"item":"revive","amount":5}],"count":1}])");
  }
  void TearDown() override {
    GameFixture::TearDown();
    PelPlugin::BuildSettings::UseFile({});
    services.reset();
  }

  static void Record(engine::Log::Level, std::string_view line, void* self) {
    if (line.starts_with("[PurchaseOnStart]"))
      static_cast<PurchasePlayTest*>(self)->outcome.emplace_back(line);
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
  static engine::GameObject* Card(const std::string& path) {
    return engine::SceneManager::PersistentScene().Find("DesktopStore(AUTO)/Order/Card/" + path);
  }

  support::TempDir files{"bombclear-purchase-e2e"};
  std::unique_ptr<servicedouble::ServiceDouble> services;
  std::vector<std::string> outcome;
};

TEST_F(PurchasePlayTest, ConfirmingTheTestStoreCompletesThePurchaseAndDeliversThePaidGoods) {
  app::PurchaseOnStart::Start(2);
  ASSERT_TRUE(WaitFor([] { return Card("Confirm") != nullptr; }));
  Play("wait 0.1\nscreenshot " + (files / "store.png").string());
  EXPECT_EQ(Card("Product")->GetComponent<engine::Text>()->text(), "revive_pack");
  EXPECT_EQ(Card("Price")->GetComponent<engine::Text>()->text(), "US$ 1.99  ·  CN¥ 12.00");
  EXPECT_EQ(Card("Note/Text")->GetComponent<engine::Text>()->text(), "Test purchase, nothing is charged");

  // The game centre made the order with the game's identity and the desktop's pay type.
  const auto created = services->store().RequestParams("Order.CreateOrder");
  ASSERT_EQ(created.size(), 1u);
  // The account is the device until the player signs in.
  EXPECT_TRUE(
      std::regex_match(created[0], std::regex(R"(\{"appId":"AB2F883C48205D7FD2A46B70C338A082",)"
                                              R"re("pkgType":"desktop","udid":"([0-9a-f-]+)","uid":"\1",)re"
                                              R"("id":2,"count":1,"payType":"desktop"\})")))
      << created[0];
  EXPECT_EQ(services->store().Count("orders"), 1);

  Play("tap " + AtObject(*Card("Confirm")));
  ASSERT_TRUE(WaitFor([this] { return outcome.size() >= 2; }));
  EXPECT_EQ(outcome, (std::vector<std::string>{
                         "[PurchaseOnStart] buying product 2 (Five revives)",
                         R"([PurchaseOnStart] product 2 delivered [{"item":"revive","amount":5}])"}));
  EXPECT_EQ(Card(""), nullptr);
}

TEST_F(PurchasePlayTest, CancellingTheTestStoreBuysNothing) {
  app::PurchaseOnStart::Start(2);
  ASSERT_TRUE(WaitFor([] { return Card("Cancel") != nullptr; }));
  Play("tap " + AtObject(*Card("Cancel")));
  ASSERT_TRUE(WaitFor([this] { return outcome.size() >= 2; }));
  EXPECT_EQ(outcome.back(), "[PurchaseOnStart] product 2 was not bought");
  // A cancel is the player's choice: the store's answer without an object is no error of the bridge.
  const std::string log = support::ReadFile(dataDir / "bombclear.log");
  EXPECT_NE(log.find("[PurchaseOnStart] product 2 was not bought"), std::string::npos);
  EXPECT_EQ(log.find("[E] [NativeModule]"), std::string::npos) << log;
  // Nothing was paid: the paid results are not asked for and stay with the game centre.
  EXPECT_EQ(services->store().RequestParams("Order.GetPayResult").size(), 1u);
}

TEST_F(PurchasePlayTest, AProductTheCatalogueLacksIsNotBought) {
  app::PurchaseOnStart::Start(99);
  ASSERT_TRUE(WaitFor([this] { return !outcome.empty(); }));
  EXPECT_EQ(outcome,
            (std::vector<std::string>{"[PurchaseOnStart] the catalogue has no product 99; nothing bought"}));
  EXPECT_EQ(services->store().Count("orders"), 0);
}

}  // namespace
}  // namespace bombclear::e2e
