/*
 * Runs HttpManager against a local server and checks when its callbacks come and what they carry.
 * Requests are started through the static calls and reported inside engine frames, so the tests
 * tick frames until an Outcome has seen the end. Two clocks are involved: the step given to the
 * tick helpers moves the engine's virtual time, by which timeouts are measured, while the server's
 * delays pass in real time. Large steps therefore reach a deadline before a slow answer arrives.
 */
#include "foundation/net/HttpManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequests.h"
#include "tests/foundation/net/TickUntil.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using PelPlugin::Net::HttpManager;
using support::LocalHttpServer;
using namespace std::chrono_literals;

// What one request reported, with the frame of each report.
struct Outcome {
  // A count rather than a flag, so that a request reported twice is noticed.
  int doneCalls = 0;
  std::optional<std::string> error;
  std::string text;
  long status = 0;
  // -1 until the end has been reported.
  int64_t doneFrame = -1;
  std::vector<float> progress;
  std::vector<int64_t> progressFrames;

  // The callback keeps a pointer to this object, so the Outcome must stay where it is and outlive
  // the request. Text and status are copied out during the call, so the checks do not need the
  // request afterwards.
  PelPlugin::Net::OnHttpResponse OnDone() {
    return [this](const std::optional<std::string>& e, engine::WebRequest& www) {
      ++doneCalls;
      error = e;
      text = www.text();
      status = www.responseCode();
      doneFrame = engine::Time::frameCount();
    };
  }
  // Records value and frame side by side: progressFrames[i] is the frame of progress[i]. The
  // pointer rule of OnDone holds here too.
  PelPlugin::Net::OnProgress OnProgress() {
    return [this](float p) {
      progress.push_back(p);
      progressFrames.push_back(engine::Time::frameCount());
    };
  }
  bool Done() const { return doneCalls > 0; }
};

class HttpManagerTest : public support::EngineFixture {
 protected:
  LocalHttpServer server;
};

TEST_F(HttpManagerTest, InstanceIsOnePersistentObjectThatSurvivesSceneLoads) {
  HttpManager& first = HttpManager::ins();
  EXPECT_EQ(&first, &HttpManager::ins());
  EXPECT_EQ(first.gameObject().name(), "HttpManager(Auto)");
  EXPECT_EQ(first.gameObject().scene(), &engine::SceneManager::PersistentScene());

  // The delay keeps the request pending while the scene is replaced below; the timeout of 0 rules
  // out a deadline.
  server.Get("/late", server.Delayed(200ms, LocalHttpServer::Reply(200, "kept")));
  Outcome outcome;
  HttpManager::Get(server.Url("/late"), outcome.OnDone(), nullptr, 0);
  engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
  ASSERT_TRUE(engine::SceneManager::LoadScene("Other"));
  ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }));
  EXPECT_EQ(&HttpManager::ins(), &first);
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.text, "kept");
}

TEST_F(HttpManagerTest, DestroyedInstanceIsMadeAgainOnNextUse) {
  // ins() makes the object if there is none yet, so there is always one to destroy here.
  engine::GameObject::DestroyImmediate(&HttpManager::ins().gameObject());
  EXPECT_EQ(engine::SceneManager::PersistentScene().FindRoot("HttpManager(Auto)"), nullptr);
  HttpManager& again = HttpManager::ins();
  // Looks the new object up in the persistent scene. Comparing it with the old address would prove
  // nothing, since freed memory can be used again.
  EXPECT_EQ(engine::SceneManager::PersistentScene().FindRoot("HttpManager(Auto)"), &again.gameObject());
}

TEST_F(HttpManagerTest, GetReportsBodyOnlyFromTheNextFrame) {
  server.Get("/hello", LocalHttpServer::Reply(200, "hello"));
  Outcome outcome;
  HttpManager::SimpleGet(server.Url("/hello"), outcome.OnDone(), outcome.OnProgress());
  // However long the answer has been there, nothing is called outside a frame.
  std::this_thread::sleep_for(50ms);
  // Polling moves the transfers along without running a frame, so the answer may be complete while
  // the callbacks still have to wait.
  engine::WebRequests::Poll();
  engine::WebRequests::Poll();
  EXPECT_EQ(outcome.doneCalls, 0);
  EXPECT_TRUE(outcome.progress.empty());

  ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }));
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.text, "hello");
  EXPECT_EQ(outcome.status, 200);
  // A reported request must also have left the manager's list.
  EXPECT_EQ(HttpManager::ins().PendingCount(), 0u);
}

TEST_F(HttpManagerTest, PostSendsTheFormUrlEncoded) {
  server.Post("/form", LocalHttpServer::Reply(200, "ok"));
  engine::WebForm form;
  // The quotes, braces and colon of this value have to be encoded for the form; the server must
  // get them back unchanged.
  form.AddField("P", R"({"version":12})");
  form.AddField("n", 7);
  Outcome outcome;
  HttpManager::SimplePost(server.Url("/form"), form, outcome.OnDone(), nullptr);
  ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }));
  EXPECT_EQ(outcome.error, std::nullopt);
  const auto requests = server.requests();
  // Fatal, because the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].params.find("P")->second, R"({"version":12})");
  EXPECT_EQ(requests[0].params.find("n")->second, "7");
}

TEST_F(HttpManagerTest, FailuresReportTheEngineErrorWithTheRequest) {
  server.Get("/missing", LocalHttpServer::Reply(404, "gone"));
  server.Get("/broken", LocalHttpServer::Reply(500, "oops"));
  // A port that refuses connections gives a failure without an HTTP answer, so the body is empty
  // there.
  support::RefusingPort refusing;
  struct Case {
    std::string url;
    std::string errorStart;
    std::string body;
  };
  const std::vector<Case> cases = {
      {server.Url("/missing"), "HTTP/1.1 404", "gone"},
      {server.Url("/broken"), "HTTP/1.1 500", "oops"},
      {refusing.Url("/x"), "Failed to connect", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Outcome outcome;
    HttpManager::SimpleGet(c.url, outcome.OnDone(), outcome.OnProgress());
    ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }));
    ASSERT_TRUE(outcome.error.has_value());
    // rfind from position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(outcome.error->rfind(c.errorStart, 0), 0u) << *outcome.error;
    // The body of an error answer stays readable in the callback.
    EXPECT_EQ(outcome.text, c.body);
    ASSERT_FALSE(outcome.progress.empty());
    // The last progress value is 1 even for a request that failed, so it says that the request
    // ended and not that it succeeded.
    EXPECT_EQ(outcome.progress.back(), 1.0f);
  }
}

TEST_F(HttpManagerTest, DefaultTimeoutGivesUpAtTwentySecondsAndHidesTheLateAnswer) {
  // The answer comes after 1.5 s of real time; frames of one virtual second reach the deadline long
  // before that.
  server.Get("/slow", server.Delayed(1500ms, LocalHttpServer::Reply(200, "late")));
  Outcome outcome;
  HttpManager::SimpleGet(server.Url("/slow"), outcome.OnDone(), outcome.OnProgress());
  // Read before the first tick, so the difference below is the virtual time spent waiting: twenty
  // frames of one second each.
  const float start = engine::Time::realtimeSinceStartup();
  ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }, 1.0f));
  EXPECT_EQ(outcome.error, std::optional<std::string>("TimeOut"));
  EXPECT_FLOAT_EQ(engine::Time::realtimeSinceStartup() - start, 20.0f);
  // The last progress call falls in the same frame as the time-out report.
  EXPECT_EQ(outcome.progressFrames.back(), outcome.doneFrame);

  // The late answer still arrives, and nobody hears of it.
  ASSERT_TRUE(support::TickFramesUntil([&] { return engine::WebRequests::runningCount() == 0; }, 1.0f));
  EXPECT_EQ(server.RequestCount("/slow"), 1u);
  // The condition is never true, so frames keep running up to the limit and a second report would
  // have time to show. The result is ignored for that reason.
  support::TickFramesUntil([] { return false; }, 1.0f, 50ms);
  EXPECT_EQ(outcome.doneCalls, 1);
  EXPECT_EQ(HttpManager::ins().PendingCount(), 0u);
}

TEST_F(HttpManagerTest, ZeroTimeoutNeverGivesUp) {
  server.Get("/slow", server.Delayed(600ms, LocalHttpServer::Reply(200, "late")));
  Outcome outcome;
  // A timeout of 0 means no deadline, unlike SimpleGet, which uses the default of twenty seconds.
  HttpManager::Get(server.Url("/slow"), outcome.OnDone(), nullptr, 0);
  // Ten virtual seconds per frame: hundreds of virtual seconds pass before the answer.
  ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }, 10.0f));
  // Shows that the wait really went far past the default timeout.
  EXPECT_GT(engine::Time::realtimeSinceStartup(), 100.0f);
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.text, "late");
}

TEST_F(HttpManagerTest, CompletionAndTimeoutInOneFrameAreReportedInListOrder) {
  server.Get("/slow", server.Delayed(3000ms, LocalHttpServer::Reply(200, "late")));
  server.Get("/fast", LocalHttpServer::Reply(200, "fast"));
  std::vector<std::string> order;
  Outcome slow, fast;
  HttpManager::Get(
      server.Url("/slow"),
      [&](const std::optional<std::string>& e, engine::WebRequest& w) {
        // Notes the order first, then passes the call on to the Outcome, which records the
        // details.
        order.push_back("slow");
        slow.OnDone()(e, w);
      },
      nullptr, 5.0f);
  // The slow request is already in the list when the fast one is added, and one second of its time
  // is left.
  support::EngineFixture::Tick(1, 4.0f);  // four seconds of the five pass
  HttpManager::Get(
      server.Url("/fast"),
      [&](const std::optional<std::string>& e, engine::WebRequest& w) {
        order.push_back("fast");
        fast.OnDone()(e, w);
      },
      nullptr, 0);
  // Let the fast transfer finish outside any frame, so the manager first sees it in the frame in
  // which the slow one reaches its deadline.
  const auto end = std::chrono::steady_clock::now() + 5s;
  // The slow answer takes three real seconds, so the count falls to one when the fast transfer
  // ends. The limit of five seconds keeps a stuck transfer from hanging the test.
  while (engine::WebRequests::runningCount() > 1 && std::chrono::steady_clock::now() < end) {
    engine::WebRequests::Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(engine::WebRequests::runningCount(), 1u);
  // Polling alone has reported nothing, so both results are still to come.
  EXPECT_TRUE(order.empty());

  // Four seconds and one more reach the deadline of five, in the frame that first sees the fast
  // answer. The request started first is reported first, whether it succeeded or timed out.
  support::EngineFixture::Tick(1, 1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"slow", "fast"}));
  EXPECT_EQ(slow.error, std::optional<std::string>("TimeOut"));
  EXPECT_EQ(fast.error, std::nullopt);
  EXPECT_EQ(slow.doneFrame, fast.doneFrame);
}

TEST_F(HttpManagerTest, ProgressIsReportedEveryPendingFrameAndOnceMoreAtTheEnd) {
  const std::string body(4000, 'x');
  // The body arrives slowly, so that some frames see the transfer partly done.
  server.Get("/big", server.Slow(body, 1000, 80ms));
  Outcome outcome;
  HttpManager::SimpleGet(server.Url("/big"), outcome.OnDone(), outcome.OnProgress());
  // No frame has run since the request was started, so the first progress call is due in
  // startFrame + 1.
  const int64_t startFrame = engine::Time::frameCount();
  ASSERT_TRUE(support::TickFramesUntil([&] { return outcome.Done(); }));
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.text, body);

  // One call in every frame from the first after the start up to the one that reported the end.
  ASSERT_EQ(static_cast<int64_t>(outcome.progress.size()), outcome.doneFrame - startFrame);
  for (size_t i = 0; i < outcome.progressFrames.size(); ++i) {
    EXPECT_EQ(outcome.progressFrames[i], startFrame + 1 + static_cast<int64_t>(i));
  }
  EXPECT_EQ(outcome.progress.back(), 1.0f);
  bool sawPartial = false;
  for (size_t i = 0; i < outcome.progress.size(); ++i) {
    if (i > 0) {
      // Progress may stand still from one frame to the next but must not fall.
      EXPECT_GE(outcome.progress[i], outcome.progress[i - 1]);
    }
    if (outcome.progress[i] > 0 && outcome.progress[i] < 1) sawPartial = true;
  }
  // Without a value strictly between 0 and 1, a manager that reported just 0 and then 1 would pass
  // as well.
  EXPECT_TRUE(sawPartial);
}

TEST_F(HttpManagerTest, CallbackStartingARequestIsServedFromTheNextFrame) {
  server.Get("/a", LocalHttpServer::Reply(200, "a"));
  server.Get("/b", LocalHttpServer::Reply(200, "b"));
  Outcome second;
  int64_t firstFrame = -1;
  int secondProgressInFirstFrame = 0;
  HttpManager::SimpleGet(
      server.Url("/a"),
      [&](const std::optional<std::string>&, engine::WebRequest&) {
        // Set before the second request starts, so that its progress callback can tell whether it
        // is called in this same frame.
        firstFrame = engine::Time::frameCount();
        HttpManager::SimpleGet(server.Url("/b"), second.OnDone(), [&](float) {
          if (engine::Time::frameCount() == firstFrame) ++secondProgressInFirstFrame;
        });
      },
      nullptr);
  ASSERT_TRUE(support::TickFramesUntil([&] { return second.Done(); }));
  // A request added while the manager is reporting must wait for the next frame, for its progress
  // as well as for its end.
  EXPECT_EQ(secondProgressInFirstFrame, 0);
  EXPECT_GT(second.doneFrame, firstFrame);
  EXPECT_EQ(second.text, "b");
}

}  // namespace
