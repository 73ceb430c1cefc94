// Purchases as the game makes them: the catalogue, order creation and paid results from the local
// double of the game centre over real HTTP, the payment from a plug-in the test answers.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "client/Client.h"
#include "client/gamecenter/PelGameCenter.h"
#include "client/iap/IAPModule.h"
#include "client/iap/IAPProduct.h"
#include "client/iap/PelGamePayOrder.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/client/ClientFixture.h"
#include "tests/foundation/net/TickUntil.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tools/service-double/ServiceDouble.h"

namespace PelPlugin::test {
namespace {

using Data::Json::JArrayRef;
using Data::Json::JObject;
using Data::Json::JObjectRef;

// The identity the game centre reports with in these cases.
class ShopIdentity final : public PelGameConfig {
 public:
  // These fixed values come back in the request texts the cases compare whole, so changing one
  // means changing those expectations too.
  std::string AppID() const override { return "AB2F883C48205D7FD2A46B70C338A082"; }
  std::string UDID() const override { return "dev-1"; }
  // The client's start reports "pkg" as its package type, so "desktop" in a recorded request shows
  // that this identity had replaced the start's one by then.
  std::string PkgType() const override { return "desktop"; }
  std::string PkgVersion() const override { return "3.0"; }
  JObjectRef DeviceInfo() const override { return JObject::OptParse(R"({"os":"linux"})"); }
};

// The entries are stored as 30, 10, 20 while their "order" values are 3, 1, 2, so a list that
// merely kept the answer's order would be noticed. Only 10 has a store id and is non-consumable,
// and the "info" of 20 has nothing but a name, which shows the defaults.
constexpr const char* kCatalogue =
    R"([{"id":30,"name":"gems_large","payload":[{"item":"gem","amount":50}],)"
    R"("info":{"name":"Big gems","desc":"Fifty gems","img":"shop_gems","type":0},"usPrice":4.99,"cnPrice":30,"order":3},)"
    R"({"id":10,"name":"no_ads","payload":[{"item":"no_ads","amount":1}],"googlePlayID":"bc.noads",)"
    R"("info":{"name":"No ads","desc":"Plays without advertisements","img":"shop_noads","type":1},"usPrice":0.99,"cnPrice":6,"order":1},)"
    R"({"id":20,"name":"revives","payload":[{"item":"revive","amount":5}],)"
    R"("info":{"name":"Five revives"},"usPrice":1.99,"cnPrice":12,"order":2}])";

// It must not be empty: SetUp recognises the answered start request by this value having turned
// into [].
constexpr const char* kStartResults = R"([{"payload":["handed out at start"],"count":1}])";

// What a purchase's callback heard: "none" or the goods' JSON text.
struct Heard {
  // One entry for each call, so comparing the whole vector also catches a callback that is called
  // twice.
  std::vector<std::string> said;
  // The callback keeps a pointer to this object, so a Heard has to outlive the purchase or query
  // it was handed to.
  IAPProduct::GoodsCallback Callback() {
    return [this](const JArrayRef& goods) { said.push_back(goods ? goods->ToString() : "none"); };
  }
};

// Joins three parties for each case: the client under test, the service double that answers its
// HTTP requests, and the test itself, which plays the plug-in by reading `calls` and answering by
// callback id.
class PurchaseTest : public ClientFixture {
 protected:
  // The order matters: the double must be running and the settings must name its address before
  // the client starts, because the start already sends a request to it.
  void SetUp() override {
    ClientFixture::SetUp();
    PelGameCenter::ResetProcessState();
    server = servicedouble::MakeServiceDouble(dataDir / "double.db");
    ASSERT_TRUE(server->Start());
    server->store().SetSetting("catalogue", kCatalogue);
    // Handed out (and so replaced by []) to the paid-results request of the client's start.
    server->store().SetSetting("payResults", kStartResults);
    // The build's own settings, with the game centre at the double.
    const JObjectRef settings = JObject::Parse(support::ReadFile(BuildSettings::File()));
    settings["Services"]->AsObject()->Add("GameCenter", server->BaseUrl());
    // The temporary stream is closed at the end of this statement, so the file is fully written
    // before the next line makes it the settings file.
    std::ofstream(dataDir / "settings.json") << settings->ToString();
    BuildSettings::UseFile(dataDir / "settings.json");
    PelGameCenter::RequestTimeout = std::chrono::milliseconds(2000);
    // The reporter sends nothing of its own: a fault the double is told to make meets the request
    // of the case.
    PelGameCenter::IsNetworkReachable = [] { return false; };
    StartInitialisedClient();
    // Done after the start on purpose: the start gives the game centre the plug-in's identity, and
    // this one takes its place for the requests that follow.
    PelGameCenter::Init(std::make_shared<ShopIdentity>());
    PelGameCenter::SetAccount("u1", "Player One");
    // Waits for the request to be recorded and for its results to be replaced. Were only the first
    // awaited, a case could store its own "payResults" and have the start request's handling
    // overwrite them with [].
    ASSERT_TRUE(Until([this] {
      return server->store().RequestParams("Order.GetPayResult").size() == 1 &&
             server->store().Setting("payResults") == "[]";
    }));
  }
  // Undoes the process-wide settings, which would otherwise reach the next test. The client is
  // taken down first and the double last, so the address the client was given still has a server
  // behind it while the client stops.
  void TearDown() override {
    ClientFixture::TearDown();
    PelGameCenter::ResetProcessState();
    PelGameCenter::RequestTimeout = std::chrono::milliseconds(30000);
    PelGameCenter::IsNetworkReachable = [] { return true; };
    BuildSettings::UseFile({});
    server.reset();
  }

  static bool Until(const std::function<bool()>& condition) { return support::TickFramesUntil(condition); }
  IAPModule& iap() { return *Client::Ins->IAP; }
  // Fills the products from the double's catalogue.
  void LoadProducts() {
    // A true `done` says only that the update ended, not that products exist: a failed request
    // calls back as well and leaves the list empty. Cases that need products check them
    // afterwards.
    bool done = false;
    iap().UpdateProducts([&done] { done = true; });
    ASSERT_TRUE(Until([&done] { return done; }));
  }
  std::vector<int32_t> ListedIds() {
    std::vector<int32_t> ids;
    for (const auto& product : iap().GetProductList()) ids.push_back(product->ID);
    return ids;
  }
  // The call the plug-in got last, once it got one starting with `prefix`.
  std::string WaitForCall(const std::string& prefix) {
    // The loop doesn't stop at the first match, so the latest one wins. A matching call left from
    // an earlier step satisfies it at once, so clear `calls` before waiting for a second call of
    // the same kind. The result is empty if none came.
    std::string found;
    Until([&] {
      for (const std::string& call : calls) {
        if (call.starts_with(prefix)) found = call;
      }
      return !found.empty();
    });
    return found;
  }
  // The callback id the plug-in was given with its last call ("order({...},3)" gives 3).
  static int32_t CallbackIdOf(const std::string& call) { return std::stoi(call.substr(call.rfind(',') + 1)); }

  std::unique_ptr<servicedouble::ServiceDouble> server;
};

// Comparing with a list of one also shows that the start asks just once.
TEST_F(PurchaseTest, TheClientAsksForPaidResultsAtStartWithTheIdentityFirst) {
  // SetUp waited for it: the game's identity as the client's start gave it to the game centre, the
  // account being the device until someone signs in.
  EXPECT_EQ(server->store().RequestParams("Order.GetPayResult"),
            (std::vector<std::string>{R"({"appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"pkg",)"
                                      R"("udid":"plugin-device","uid":"plugin-device"})"}));
}

TEST_F(PurchaseTest, TheCatalogueBecomesProductsListedByTheirShopPosition) {
  LoadProducts();
  EXPECT_EQ(server->store().RequestParams("Order.GetList").back(),
            R"({"appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"desktop","udid":"dev-1","uid":"u1"})");
  EXPECT_EQ(ListedIds(), (std::vector<int32_t>{10, 20, 30}));  // "order" 1, 2, 3

  const IAPProduct& noAds = *iap().Products.at(10);
  EXPECT_EQ(noAds.Name, "No ads");
  EXPECT_EQ(noAds.Desc, "Plays without advertisements");
  EXPECT_EQ(noAds.ImgName, "shop_noads");
  EXPECT_EQ(noAds.Type, IAPProductType::NonConsumable);
  EXPECT_EQ(noAds.Goods->ToString(), R"([{"item":"no_ads","amount":1}])");
  // Compared as floats with a small tolerance, since 0.99 has no exact binary form.
  EXPECT_FLOAT_EQ(noAds.USPrice, 0.99f);
  EXPECT_FLOAT_EQ(noAds.CNPrice, 6.0f);
  EXPECT_EQ(noAds.OrderIndex, 1);
  ASSERT_TRUE(noAds.PayOrder);
  EXPECT_EQ(noAds.PayOrder->Name, "no_ads");
  EXPECT_EQ(noAds.PayOrder->GooglePlayID, "bc.noads");
  EXPECT_EQ(noAds.PayOrder->AppStoreID, "");
  // A purchase draws on this object: "payType" goes into the order request, while "desc" and
  // "productType" appear in the payment request as "desc" and "type".
  EXPECT_EQ(noAds.OtherInfo->ToString(),
            R"({"productType":1,"desc":"Plays without advertisements","payType":"test"})");

  // Missing texts become empty strings and a missing type counts as 0, a consumable.
  const IAPProduct& revives = *iap().Products.at(20);  // an "info" with only a name
  EXPECT_EQ(revives.Desc, "");
  EXPECT_EQ(revives.ImgName, "");
  EXPECT_EQ(revives.Type, IAPProductType::Consumable);
}

// A failed request and an answer that is no array both empty the list, even if products were
// loaded before, and the caller still hears that the update is over.
TEST_F(PurchaseTest, AFailedCatalogueRequestLeavesNoProducts) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"transport error", [this] { server->faults().Set(servicedouble::Faults::Mode::Error, 1); }},
      {"connection cut", [this] { server->faults().Set(servicedouble::Faults::Mode::Cut, 1); }},
      {"service error", [this] { server->faults().Set(servicedouble::Faults::Mode::Reject, 1); }},
      {"an answer that is no array", [this] { server->store().SetSetting("catalogue", R"({"id":1})"); }},
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    // Each round starts from three loaded products, so the empty list below is the failure's
    // doing. It also shows that the fault of the round before was used up by its single request.
    server->store().SetSetting("catalogue", kCatalogue);
    LoadProducts();
    ASSERT_EQ(iap().Products.size(), 3u) << c.what;
    c.arrange();
    LoadProducts();  // its callback is still called
    EXPECT_TRUE(iap().Products.empty()) << c.what;
    EXPECT_TRUE(iap().GetProductList().empty()) << c.what;
  }
}

// Unlike a failed request, an array with unusable entries keeps the earlier products and never
// calls the update's callback. Code that waits for that callback would wait in vain here.
TEST_F(PurchaseTest, ACatalogueThatCannotBeReadIsLoggedAndChangesNothing) {
  LoadProducts();
  struct Case {
    const char* catalogue;
    bool entriesRead;  // every entry is an order; only the products cannot be made of them
  };
  // In the first row both entries are good orders, but two products cannot share id 1, so only the
  // product step fails. In the other rows reading the orders already fails.
  const Case cases[] = {
      {R"([{"id":1,"name":"a","payload":[],"info":{},"usPrice":1,"cnPrice":1,"order":1},)"
       R"({"id":1,"name":"b","payload":[],"info":{},"usPrice":1,"cnPrice":1,"order":2}])",
       true},                                                                              // one id twice
      {R"([{"id":1,"name":"a","payload":[],"info":{},"usPrice":1,"cnPrice":1}])", false},  // no "order"
      {R"([{"id":1,"name":"a","payload":{},"info":{},"usPrice":1,"cnPrice":1,"order":1}])", false},
      {R"([{"id":"one","name":"a","payload":[],"info":{},"usPrice":1,"cnPrice":1,"order":1}])", false},
      {R"([{"id":1,"payload":[],"info":{},"usPrice":1,"cnPrice":1,"order":1}])", false},  // no "name"
      {R"([{"id":1,"name":"a","payload":[],"info":{},"cnPrice":1,"order":1}])", false},   // no "usPrice"
      {R"([{"id":1,"name":"a","payload":[],"info":{},"usPrice":1,"order":1}])", false},   // no "cnPrice"
      {R"([{"id":1,"name":"a","payload":[],"info":[],"usPrice":1,"cnPrice":1,"order":1}])", false},
      {R"([7])", false},
  };
  for (const Case& c : cases) {
    server->store().SetSetting("catalogue", c.catalogue);
    // A new capture for each row, so that the error count below starts from zero.
    engine::LogCapture log;
    bool called = false, listed = false;
    // Asks for the same catalogue twice, once as plain orders and once as products, to tell at
    // which of the two steps a row fails.
    PelGamePayOrder::GetOrderList([&listed](PelGamePayOrder::OrderList) { listed = true; });
    iap().UpdateProducts([&called] { called = true; });
    // Both answers are in: one error for each that could not be handled.
    ASSERT_TRUE(Until([&] {
      // The log has to serve as the signal because the update's callback stays silent. A row with
      // readable orders gives a list and one error; any other row gives two errors, one for each
      // request.
      return c.entriesRead ? listed && !log.Errors().empty() : log.Errors().size() >= 2;
    })) << c.catalogue;
    EXPECT_FALSE(called) << c.catalogue;
    EXPECT_EQ(listed, c.entriesRead) << c.catalogue;
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{10, 20, 30})) << c.catalogue;
  }
}

TEST_F(PurchaseTest, PaidResultsRepeatEachPayloadByItsCount) {
  struct Case {
    const char* results;
    const char* goods;
  };
  // In the first row ["a"] taken twice gives "a","a" and the count of 0 adds nothing. In the
  // second a payload of two items taken once and "c" taken three times give five items in the
  // order of the answer. A negative or missing count, a missing payload or an entry that is no
  // object is passed over without spoiling the rest.
  const Case cases[] = {
      {R"([{"payload":["a"],"count":2},{"payload":["b"],"count":0}])", R"(["a","a"])"},
      {R"([{"payload":[{"item":"gem"},{"item":"coin"}],"count":1},{"payload":["c"],"count":3}])",
       R"([{"item":"gem"},{"item":"coin"},"c","c","c"])"},
      {R"([{"payload":["a"],"count":-4},{"payload":["b"]},7,{"count":2}])", R"([])"},
      {R"([])", R"([])"},
      {R"({"payload":["a"],"count":1})", "none"},  // no array
      {R"("later")", "none"},
      {R"([{"payload":["a"],"count":2000000000}])", "none"},  // more than any answer holds
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    server->store().SetSetting("payResults", c.results);
    Heard heard;
    iap().QueryResults(heard.Callback());
    ASSERT_TRUE(Until([&heard] { return !heard.said.empty(); })) << c.results;
    EXPECT_EQ(heard.said, (std::vector<std::string>{c.goods})) << c.results;
  }
}

// "none" has to stay distinct from "[]": the first means that the results could not be had, the
// second that there was nothing to hand out.
TEST_F(PurchaseTest, PaidResultsAreNoneAfterATransportOrServiceError) {
  engine::LogCapture log;
  for (auto fault : {servicedouble::Faults::Mode::Error, servicedouble::Faults::Mode::Cut,
                     servicedouble::Faults::Mode::Reject}) {
    server->faults().Set(fault, 1);
    Heard heard;
    PelGamePayOrder::GetPayResult(heard.Callback());
    ASSERT_TRUE(Until([&heard] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
  }
}

TEST_F(PurchaseTest, AnOfflinePurchaseCreatesTheOrderPaysInTheStoreAndDeliversThePaidResults) {
  LoadProducts();
  server->store().SetSetting("payResults", R"([{"payload":[{"item":"revive","amount":5}],"count":1}])");
  Heard heard;
  // The second argument chooses the offline way: once the store confirms, the goods are taken from
  // the game centre's paid results.
  iap().Products.at(20)->Consumable(heard.Callback(), false);

  const std::string order = WaitForCall("order(");
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(server->store().RequestParams("Order.CreateOrder").back(),
            R"({"appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"desktop","udid":"dev-1","uid":"u1",)"
            R"("id":20,"count":1,"payType":"test"})");
  // The payment request, with the created order's prices, id and ext.
  const std::regex request(
      R"re(order\(\{"id":20,"name":"revives","storeID":"","uid":"u1","usPrice":1\.99,"cnPrice":12\.0,)re"
      R"re("orderId":"(order-[^"]+)","count":1,"desc":"","type":0,"ext":\{"orderId":"(order-[^"]+)"\}\},\d+\))re");
  std::smatch match;
  // The whole text must match, so an additional or missing member fails too. "storeID" is empty
  // because this product has no store id in the catalogue.
  ASSERT_TRUE(std::regex_match(order, match, request)) << order;
  // The double makes up the order id, so the test can only require that both places carry the same
  // one.
  EXPECT_EQ(match[1], match[2]);
  EXPECT_TRUE(heard.said.empty());  // the store has not answered

  // Counted after the order was made and before the store answers, so the increases checked below
  // belong to the confirmation alone.
  const auto resultsAsked = server->store().RequestParams("Order.GetPayResult").size();
  const auto listAsked = server->store().RequestParams("Order.GetList").size();
  // The id in this answer is not the created order's, yet the goods arrive: they come from the
  // paid results and not from what the store says.
  plugin->Answer(CallbackIdOf(order), R"({"orderId":"x"})");
  ASSERT_TRUE(Until([&heard] { return !heard.said.empty(); }));
  EXPECT_EQ(heard.said, (std::vector<std::string>{R"([{"item":"revive","amount":5}])"}));
  EXPECT_EQ(server->store().RequestParams("Order.GetPayResult").size(), resultsAsked + 1);
  EXPECT_EQ(server->store().RequestParams("Order.GetList").size(),
            listAsked + 1);  // products refreshed first
  EXPECT_EQ(server->store().Count("orders"), 1);
}

TEST_F(PurchaseTest, APaymentOfSeveralTakesItsCountAndTheDefaultsOfWhatItIsNotTold) {
  LoadProducts();
  JObjectRef request;
  std::vector<std::string> paid;
  // Calls the order directly with a payment function of its own, so no plug-in takes part. The
  // function answers before it returns, and that answer must reach the last callback unchanged.
  iap().Products.at(30)->PayOrder->StartPay(
      3, JObject::Parse(R"({"payType":"card"})"),
      [&request](const JObjectRef& payment, const PelGamePayOrder::ResultCallback& answer) {
        request = payment;
        answer(JObject::Parse(R"({"orderId":"paid"})"));
      },
      [&paid](const JObjectRef& answer) { paid.push_back(answer ? answer->ToString() : "none"); });
  ASSERT_TRUE(Until([&paid] { return !paid.empty(); }));
  EXPECT_EQ(paid, (std::vector<std::string>{R"({"orderId":"paid"})"}));
  EXPECT_EQ(server->store().RequestParams("Order.CreateOrder").back(),
            R"({"appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"desktop","udid":"dev-1","uid":"u1",)"
            R"("id":30,"count":3,"payType":"card"})");
  ASSERT_TRUE(request);
  const std::string text = request->ToString();
  // The options named only a pay type, so the description falls back to empty and the type to 0,
  // although product 30 has a description in the catalogue.
  EXPECT_NE(text.find(R"("count":3,"desc":"","type":0,"ext":{)"), std::string::npos) << text;
}

TEST_F(PurchaseTest, AnOnlinePurchaseTheStoreConfirmsYieldsAnEmptyArrayNotTheGoods) {
  LoadProducts();
  // A result is waiting on purpose: if the online way fetched paid results, "x" would turn up in
  // what the buyer hears.
  server->store().SetSetting("payResults", R"([{"payload":["x"],"count":1}])");
  const auto resultsAsked = server->store().RequestParams("Order.GetPayResult").size();
  Heard heard;
  iap().Products.at(30)->Consumable(heard.Callback(), true);
  const std::string order = WaitForCall("order(");
  ASSERT_FALSE(order.empty());
  EXPECT_NE(order.find(R"("desc":"Fifty gems","type":0,)"), std::string::npos) << order;
  plugin->Answer(CallbackIdOf(order), "{}");
  // Checked without waiting, because the online way calls back while the store's answer is being
  // handled.
  EXPECT_EQ(heard.said, (std::vector<std::string>{"[]"}));
  EXPECT_EQ(server->store().RequestParams("Order.GetPayResult").size(), resultsAsked);
}

TEST_F(PurchaseTest, AFailedOrderOrPaymentReachesTheBuyerAsNone) {
  LoadProducts();
  engine::LogCapture log;
  {  // the store cancels
    Heard heard;
    iap().Products.at(20)->Consumable(heard.Callback(), false);
    const std::string order = WaitForCall("order(");
    ASSERT_FALSE(order.empty());
    // A JSON null is how the plug-in reports a cancelled payment; an empty object would count as
    // paid.
    plugin->Answer(CallbackIdOf(order), "null");
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
  }
  // Without this the last block's wait would find the cancelled order's call and answer an old
  // callback id.
  calls.clear();
  {  // the game centre has no such order: the store is never asked
    // The client still holds product 20 from the earlier load, so the purchase starts and fails
    // only when the double looks for the order.
    server->store().SetSetting("catalogue", "[]");
    Heard heard;
    iap().Products.at(20)->Consumable(heard.Callback(), false);
    ASSERT_TRUE(Until([&heard] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
    server->store().SetSetting("catalogue", kCatalogue);
  }
  {  // the order request fails on the way
    server->faults().Set(servicedouble::Faults::Mode::Error, 1);
    Heard heard;
    iap().Products.at(20)->Consumable(heard.Callback(), true);
    ASSERT_TRUE(Until([&heard] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
  }
  {  // paid, but the results cannot be fetched
    Heard heard;
    iap().Products.at(20)->Consumable(heard.Callback(), false);
    const std::string order = WaitForCall("order(");
    ASSERT_FALSE(order.empty());
    // Set only once the order exists, so that the fault meets a request sent after the payment and
    // not the order request.
    server->faults().Set(servicedouble::Faults::Mode::Error, 1);
    plugin->Answer(CallbackIdOf(order), "{}");
    ASSERT_TRUE(Until([&heard] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
  }
  // A failed purchase must not fall back to restoring. This looks at the calls made since the
  // clear above.
  for (const std::string& call : calls) EXPECT_FALSE(call.starts_with("restore")) << call;
}

TEST_F(PurchaseTest, RestoringAsksTheStoreOnlyForANonConsumableProduct) {
  LoadProducts();
  {
    Heard heard;
    iap().Products.at(10)->Restore(heard.Callback());
    ASSERT_EQ(calls.size(), 1u);
    // The callback id is cut off, as its value doesn't matter here. The request has no order id or
    // count, because restoring creates no order.
    EXPECT_EQ(
        calls[0].substr(0, calls[0].rfind(',')),
        R"(restore({"id":10,"name":"no_ads","storeID":"bc.noads","uid":"u1","usPrice":0.99,"cnPrice":6.0})");
    // Any object confirms the restore, and the goods then come from the product's own catalogue
    // payload without asking the game centre.
    plugin->Answer(CallbackIdOf(calls[0]), "{}");
    EXPECT_EQ(heard.said, (std::vector<std::string>{R"([{"item":"no_ads","amount":1}])"}));
  }
  {
    calls.clear();
    Heard heard;
    iap().Products.at(10)->Restore(heard.Callback());
    ASSERT_EQ(calls.size(), 1u);
    plugin->Answer(CallbackIdOf(calls[0]), "null");  // nothing to restore
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
  }
  {
    calls.clear();
    engine::LogCapture log;
    Heard heard;
    // Product 20 is consumable, so it is refused before the plug-in is called, and the buyer hears
    // so within this very call.
    iap().Products.at(20)->Restore(heard.Callback());
    EXPECT_EQ(heard.said, (std::vector<std::string>{"none"}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"This Product is not NonConsumable, can not restore!"}));
  }
}

TEST_F(PurchaseTest, AProductWithoutAnOrderNeitherBuysNorRestores) {
  // With no order to pay or restore, both operations must answer "none" at once; a silent return
  // would leave a buyer waiting.
  IAPProduct orphan(nullptr);
  Heard heard;
  orphan.Consumable(heard.Callback(), false);
  orphan.Restore(heard.Callback());
  EXPECT_EQ(heard.said, (std::vector<std::string>{"none", "none"}));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace PelPlugin::test
