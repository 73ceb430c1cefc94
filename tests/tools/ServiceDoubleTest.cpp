// The local double of the web services, driven over real HTTP on 127.0.0.1.
#include "tools/service-double/ServiceDouble.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using servicedouble::Faults;

// The member order matters as much as the content, because the service checks members by position:
// "logs" and "time" come first, and the "open" record calls for the client details from "appId"
// on.
constexpr const char* kOpenReport =
    R"({"logs":[{"type":"open","sid":"0123456789abcdef0123456789abcdef","time":1700000000}],"time":1700000001,)"
    R"("appId":"AB2F883C48205D7FD2A46B70C338A082","pkgType":"desktop","pkgVersion":"3.0","udid":"dev-1","info":{"os":"linux"}})";

// Each test runs on a new fixture object with its own server and client. Tests send requests
// through client_ and then look at server_->store() in the same process to see what the service
// kept.
class ServiceDoubleTest : public ::testing::Test {
 protected:
  // The port is asked for only after Start() has succeeded; ASSERT_TRUE leaves SetUp on failure,
  // so no client is built for a server that isn't listening.
  void SetUp() override {
    server_ = servicedouble::MakeServiceDouble(dir_ / "double.db");
    ASSERT_TRUE(server_->Start());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    client_->set_read_timeout(std::chrono::seconds(5));
  }

  // POST /api with the two form fields; the answer's body, or "" when the transfer failed.
  httplib::Result Api(const std::string& action, const std::string& params) {
    // The result converts to false when no complete answer arrived. An HTTP error such as 500
    // still gives a true result with a status, which the fault tests rely on.
    return client_->Post("/api", httplib::Params{{"A", action}, {"P", params}});
  }
  // The text for a failed transfer is not JSON, so it can match none of the expected answers and
  // shows up plainly in a failed comparison.
  std::string ApiBody(const std::string& action, const std::string& params) {
    auto result = Api(action, params);
    return result ? result->body : std::string("<transfer failed>");
  }

  // Members are destroyed in reverse order, so the client goes first, then the server, and the
  // directory holding the database last. Keep dir_ declared above server_.
  support::TempDir dir_{"service-double"};
  std::unique_ptr<servicedouble::ServiceDouble> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(ServiceDoubleTest, ReportStoresRecordsAndAnswersTheHeartbeatAndConfiguration) {
  // Settings hold JSON text, so "60" comes back as the number 60 and the config text as a nested
  // object.
  server_->store().SetSetting("hbTime", "60");
  server_->store().SetSetting("config", R"({"SupportFeedback":false})");

  EXPECT_EQ(ApiBody("Client.Report", kOpenReport),
            R"({"P":{"hbTime":60,"config":{"SupportFeedback":false}}})");
  EXPECT_EQ(ApiBody("Client.Report",
                    R"({"logs":[{"type":"login","time":1700000002,"sid":"s1","uid":"u1","name":"none"},)"
                    R"({"type":"valid","time":1700000003,"sid":"s1","uid":"u1"},)"
                    R"({"type":"close","sid":"s1","time":1700000004}],"time":1700000005})"),
            R"({"P":{"hbTime":60,"config":{"SupportFeedback":false}}})");

  // One record from the first report and three from the second make four, listed in the order in
  // which they first arrived.
  const auto records = server_->store().DistinctRecords();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].type, "open");
  EXPECT_EQ(records[0].sid, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(records[0].time, 1700000000);
  EXPECT_EQ(records[1].type, "login");
  EXPECT_EQ(records[1].uid, "u1");
  EXPECT_EQ(records[1].name, "none");
  EXPECT_EQ(records[2].body, R"({"type":"valid","time":1700000003,"sid":"s1","uid":"u1"})");
  EXPECT_EQ(records[3].type, "close");
  EXPECT_EQ(server_->store().RequestParams("Client.Report").front(), kOpenReport);
}

TEST_F(ServiceDoubleTest, ARecordSentTwiceIsReceivedTwiceAndKeptOnce) {
  ASSERT_EQ(ApiBody("Client.Report", kOpenReport), R"({"P":{"hbTime":0,"config":{}}})");
  ASSERT_EQ(ApiBody("Client.Report", kOpenReport), R"({"P":{"hbTime":0,"config":{}}})");
  // Equal bodies give two rows in the raw log but one row in the distinct table, where the body is
  // the primary key.
  EXPECT_EQ(server_->store().ReceivedRecords().size(), 2u);
  EXPECT_EQ(server_->store().DistinctRecords().size(), 1u);
}

TEST_F(ServiceDoubleTest, RequestsOfTheWrongShapeAreAnsweredWithAnErrorText) {
  struct Case {
    const char* action;
    const char* params;
    const char* answer;
  };
  // The rows cover missing, surplus, misplaced and mistyped members, an unknown record type,
  // unparsable parameters, an unknown order id and an unknown action. Where the order is wrong,
  // the message names the first member out of place: {"time":2,"logs":[]} has "time" where "logs"
  // belongs.
  const Case cases[] = {
      {"Client.Report", R"({"logs":[{"type":"open","sid":"s","time":1}],"time":2})",
       R"({"E":"Client.Report with an \"open\" record lacks \"appId\""})"},
      {"Client.Report", R"({"logs":[],"time":2,"appId":"A"})",
       R"({"E":"Client.Report without an \"open\" record has members beyond 2"})"},
      {"Client.Report", R"({"logs":{},"time":2})", R"({"E":"Client.Report: \"logs\" is not an array"})"},
      {"Client.Report", R"({"time":2,"logs":[]})",
       R"({"E":"Client.Report without an \"open\" record has \"time\" where \"logs\" belongs"})"},
      {"Client.Report", R"({"logs":[{"type":"close","time":1,"sid":"s"}],"time":2})",
       R"({"E":"Client.Report: record \"close\" has \"time\" where \"sid\" belongs"})"},
      {"Client.Report", R"({"logs":[{"type":"login","time":1,"sid":"s","uid":"u"}],"time":2})",
       R"({"E":"Client.Report: record \"login\" lacks \"name\""})"},
      {"Client.Report", R"({"logs":[{"type":"valid","time":"1","sid":"s","uid":"u"}],"time":2})",
       R"({"E":"Client.Report: record \"valid\": \"time\" is not a number"})"},
      {"Client.Report", R"({"logs":[{"type":"pause","sid":"s","time":1}],"time":2})",
       R"({"E":"Client.Report: unknown record type \"pause\""})"},
      {"Client.Report", "not json", R"({"E":"Parameters \"P\" are not a JSON object"})"},
      {"Client.Alive", R"({"sid":"s"})", R"({"E":"Client.Alive has \"sid\" where \"sessionId\" belongs"})"},
      {"Feedback.RedPoint", R"({"udid":"d","appId":"A","uid":"u"})",
       R"({"E":"Feedback.RedPoint has \"udid\" where \"appId\" belongs"})"},
      {"Order.CreateOrder",
       R"({"appId":"A","pkgType":"t","udid":"d","uid":"u","id":99,"count":1,"payType":"test"})",
       R"({"E":"Order.CreateOrder: no order with id 99"})"},
      {"Order.GetList", R"({"appId":"A","udid":"d","pkgType":"t","uid":"u"})",
       R"({"E":"Order.GetList has \"udid\" where \"pkgType\" belongs"})"},
      {"Client.Logout", "{}", R"({"E":"Unknown action \"Client.Logout\""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.params);
    EXPECT_EQ(ApiBody(c.action, c.params), c.answer);
  }
  // A refused request leaves no record but is still logged, so the requests table ends with one
  // row per case.
  EXPECT_EQ(server_->store().Count("records"), 0);
  EXPECT_EQ(server_->store().Count("requests"), static_cast<int64_t>(std::size(cases)));
}

TEST_F(ServiceDoubleTest, HeartbeatsRedPointAndFeedbackPage) {
  EXPECT_EQ(ApiBody("Client.Alive", R"({"sessionId":"s1"})"), R"({"P":true})");
  EXPECT_EQ(server_->store().Count("heartbeats"), 1);

  const std::string redPoint = R"({"appId":"A","udid":"d","uid":"u"})";
  EXPECT_EQ(ApiBody("Feedback.RedPoint", redPoint), R"({"P":false})");
  server_->store().SetSetting("redPoint", "true");
  EXPECT_EQ(ApiBody("Feedback.RedPoint", redPoint), R"({"P":true})");

  // The percent codes decode to angle brackets around d and to an ampersand between u and v. The
  // page has to show these as HTML entities, or a browser would read them as markup.
  auto page = client_->Get("/feedback?appId=A&udid=%3Cd%3E&uid=u%26v");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("device &lt;d&gt;, account u&amp;v"), std::string::npos) << page->body;
}

TEST_F(ServiceDoubleTest, OrdersAreCreatedFromTheCatalogueAndPayResultsHandedOutOnce) {
  server_->store().SetSetting(
      "catalogue",
      R"([{"id":7,"name":"coins","payload":[{"coins":100}],"info":{},"usPrice":0.5,"cnPrice":3,"order":1}])");
  const std::string identity = R"("appId":"A","pkgType":"t","udid":"d","uid":"u")";
  EXPECT_EQ(
      ApiBody("Order.GetList", "{" + identity + "}"),
      R"({"P":[{"id":7,"name":"coins","payload":[{"coins":100}],"info":{},"usPrice":0.5,"cnPrice":3,"order":1}]})");

  const std::string created =
      ApiBody("Order.CreateOrder", "{" + identity + R"(,"id":7,"count":2,"payType":"test"})");
  // Two of item 7 cost 2 × 0.5 = 1.0 and 2 × 3 = 6.0, so the whole-number price comes back as a
  // decimal. The rest of the order id is left open, so only the start of the answer is compared;
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(created.rfind(R"({"P":{"usPrice":1.0,"cnPrice":6.0,"orderId":"order-)", 0), 0u) << created;
  EXPECT_EQ(server_->store().Count("orders"), 1);

  server_->store().SetSetting("payResults", R"([{"payload":["a"],"count":2}])");
  EXPECT_EQ(ApiBody("Order.GetPayResult", "{" + identity + "}"), R"({"P":[{"payload":["a"],"count":2}]})");
  // Handing out the pay results empties them, so the second request gets an empty list and a
  // client cannot credit the same payment twice.
  EXPECT_EQ(ApiBody("Order.GetPayResult", "{" + identity + "}"), R"({"P":[]})");
}

TEST_F(ServiceDoubleTest, UpdateCheckAnswersNoUpdateUnlessToldOtherwise) {
  auto check =
      client_->Post("/api/update/check", httplib::Params{{"P", R"({"version":12,"patchVersion":0})"}});
  ASSERT_TRUE(check);
  EXPECT_EQ(check->body, R"({"P":{"Type":0}})");
  server_->store().SetSetting("update",
                              R"({"Type":1,"Version":13,"URL":"http://127.0.0.1:9/a.apk","Info":"new"})");
  check = client_->Post("/api/update/check", httplib::Params{{"P", R"({"version":12,"patchVersion":0})"}});
  ASSERT_TRUE(check);
  EXPECT_EQ(check->body, R"({"P":{"Type":1,"Version":13,"URL":"http://127.0.0.1:9/a.apk","Info":"new"}})");
}

TEST_F(ServiceDoubleTest, FaultsMisbehaveForTheirCountThenTheServiceComesBack) {
  // error: nothing is handled.
  server_->faults().Set(Faults::Mode::Error, 1);
  auto failed = Api("Client.Report", kOpenReport);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  EXPECT_EQ(server_->store().Count("records"), 0);

  // cut: the records are handled, the answer breaks off.
  server_->faults().Set(Faults::Mode::Cut, 1);
  // The client sees a failed transfer although the record was stored, the situation in which a
  // client that retries sends the same record again.
  EXPECT_FALSE(Api("Client.Report", kOpenReport));
  EXPECT_EQ(server_->store().Count("records"), 1);

  // stall: handled, answered too late for a client that waits 200 ms. The stall is far longer than
  // a busy machine could stretch the request, so giving up is told apart from waiting it out.
  server_->faults().Set(Faults::Mode::Stall, 1, std::chrono::milliseconds(60000));
  // 200 ms is far below the 60-second stall, and the 10-second limit below lies between the two,
  // so passing it shows that the client gave up.
  client_->set_read_timeout(std::chrono::milliseconds(200));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Api("Client.Alive", R"({"sessionId":"s"})"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(server_->store().Count("heartbeats"), 1);

  // reject: a service error, nothing handled.
  server_->faults().Set(Faults::Mode::Reject, 1);
  // A new client replaces the one limited to 200 ms, so the remaining requests run with the
  // library's default read timeout.
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  EXPECT_EQ(ApiBody("Client.Report", kOpenReport), R"({"E":"service double: fault \"reject\""})");
  EXPECT_EQ(server_->store().Count("records"), 1);

  // Back: the counted faults are used up.
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  EXPECT_EQ(ApiBody("Client.Alive", R"({"sessionId":"s"})"), R"({"P":true})");
}

TEST_F(ServiceDoubleTest, ControlRoutesSwitchFaultsAndSettings) {
  auto set = client_->Post("/double/setting", httplib::Params{{"key", "hbTime"}, {"value", "30"}});
  ASSERT_TRUE(set);
  EXPECT_EQ(set->body, "ok");
  auto fault = client_->Post("/double/fault", httplib::Params{{"mode", "error"}, {"count", "2"}});
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->body, "ok");
  // An unknown mode is refused with 400 and leaves the fault armed before it in place: the next
  // two API requests still use up its count of 2.
  auto bad = client_->Post("/double/fault", httplib::Params{{"mode", "explode"}});
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);

  EXPECT_EQ(Api("Client.Alive", R"({"sessionId":"s"})")->status, 500);
  EXPECT_EQ(Api("Client.Alive", R"({"sessionId":"s"})")->status, 500);
  EXPECT_EQ(ApiBody("Client.Report", kOpenReport), R"({"P":{"hbTime":30,"config":{}}})");
  // The control routes themselves never misbehave.
  server_->faults().Set(Faults::Mode::Error);
  auto health = client_->Get("/double/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, "ok");
}

TEST_F(ServiceDoubleTest, AFaultForOneActionLeavesEveryOtherRequestAloneAndCountsOnlyItsOwn) {
  auto fault = client_->Post(
      "/double/fault", httplib::Params{{"mode", "reject"}, {"count", "1"}, {"action", "Client.Report"}});
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->body, "ok");
  // Neither this request nor the page below matches the action, so the count of 1 is still unused
  // when the first Client.Report arrives.
  EXPECT_EQ(ApiBody("Client.Alive", R"({"sessionId":"s"})"), R"({"P":true})");
  auto page = client_->Get("/ucenter/user/license.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(ApiBody("Client.Report", kOpenReport), R"({"E":"service double: fault \"reject\""})");
  EXPECT_EQ(ApiBody("Client.Report", kOpenReport), R"({"P":{"hbTime":0,"config":{}}})");
  // Each logged request carries the fault applied to it, with "none" for one that was handled
  // normally, so tests can count hits.
  EXPECT_EQ(server_->store().RequestsWithFault("Client.Report", "reject"), 1);
  EXPECT_EQ(server_->store().RequestsWithFault("Client.Alive", "none"), 1);
}

TEST_F(ServiceDoubleTest, StoppingEndsAStalledAnswerAtOnce) {
  server_->faults().Set(Faults::Mode::Stall, -1, std::chrono::milliseconds(60000));
  std::thread caller([this] { Api("Client.Alive", R"({"sessionId":"s"})"); });
  while (server_->store().Count("requests") == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Timing starts once the request is in the log, so the measured span covers just Stop() and the
  // end of the caller's request.
  const auto started = std::chrono::steady_clock::now();
  server_->Stop();
  // The thread uses client_ through this, so it has to be joined before the fixture is destroyed;
  // destroying a std::thread that is still joinable would also end the program.
  caller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
