/*
 * Checks the life of a WebRequest from start to callback, against a local HTTP server. Requests
 * advance and report only inside WebRequests::Poll, which PollUntil calls in a loop, so callbacks
 * run on the test's own thread and need no locks. The cases cover a normal finish, a failed start,
 * aborting, dropping the handle, and callbacks that touch other requests. The running count is
 * shared by the process, so tests compare it with a value taken beforehand or use a lower bound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "tests/engine/net/PollUntil.h"
#include "tests/support/LocalHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using support::LocalHttpServer;
using support::PollUntil;

// Echoes the query field "i", so that each of many requests can be told from the others.
void EchoIndex(const httplib::Request& request, httplib::Response& response) {
  response.set_content(request.get_param_value("i"), "text/plain");
}

class WebRequestLifetime : public testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/echo", EchoIndex);
    // Twenty pieces a tenth of a second apart: long enough to act on a transfer mid-way.
    server_.Get("/slow", server_.Slow(std::string(2000, 's'), 100, 100ms));
  }

  // Polls until the transfer has delivered part of its body.
  static void WaitUntilUnderway(const std::shared_ptr<WebRequest>& request) {
    // A fatal check in this helper leaves only the helper, so the calling test still goes on after
    // a failure.
    ASSERT_TRUE(PollUntil([&] { return request->downloadProgress() > 0.0f; }));
    ASSERT_FALSE(request->isDone());
  }

  LocalHttpServer server_;
};

TEST_F(WebRequestLifetime, CallbackIsCalledOnceFromPoll) {
  int calls = 0;
  auto request = WebRequest::Get(server_.Url("/echo?i=7"));
  // Captures the handle by reference; a copy would make the request keep itself alive until its
  // callback is released.
  request->SetOnDone([&](WebRequest& done) {
    ++calls;
    EXPECT_EQ(&done, request.get());
    EXPECT_TRUE(done.isDone());
    EXPECT_EQ(done.text(), "7");
  });
  // Without Poll the transfer does not advance, however long one waits.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(calls, 0);

  ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
  // Further polls would show a callback that is delivered more than once.
  for (int frame = 0; frame < 20; ++frame) WebRequests::Poll();
  EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestLifetime, RequestThatCannotStartIsReportedFromTheNextPoll) {
  int calls = 0;
  auto request = WebRequest::Get("");
  // Set after the start has already failed, yet still called, because the failure is reported from
  // Poll and not from Get.
  request->SetOnDone([&](WebRequest&) { ++calls; });
  EXPECT_EQ(calls, 0);
  WebRequests::Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(request->isDone());
  EXPECT_NE(request->error(), "");
}

TEST_F(WebRequestLifetime, AbortStopsTheTransferWithoutCallingBack) {
  int calls = 0;
  const std::size_t runningBefore = WebRequests::runningCount();
  auto request = WebRequest::Get(server_.Url("/slow"));
  request->SetOnDone([&](WebRequest&) { ++calls; });
  WaitUntilUnderway(request);

  request->Abort();

  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->error(), WebRequest::kAbortedError);
  // The count falls as soon as Abort returns, without another Poll.
  EXPECT_EQ(WebRequests::runningCount(), runningBefore);
  // Here the timeout is the expected result: polling goes on for 300 ms and no callback may come.
  EXPECT_FALSE(PollUntil([&] { return calls > 0; }, 300ms));
  request->Abort();  // a second abort changes nothing
  EXPECT_EQ(request->error(), WebRequest::kAbortedError);
}

TEST_F(WebRequestLifetime, ManyConcurrentRequestsAllCompleteWithTheirOwnAnswers) {
  constexpr int kCount = 40;
  std::vector<std::shared_ptr<WebRequest>> requests;
  // A multiset, so that an answer delivered twice would be counted twice and not hidden.
  std::multiset<std::string> answered;
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(WebRequest::Get(server_.Url("/echo?i=" + std::to_string(i))));
    requests.back()->SetOnDone([&](WebRequest& done) { answered.insert(done.text()); });
  }
  EXPECT_GE(WebRequests::runningCount(), static_cast<std::size_t>(kCount));

  ASSERT_TRUE(PollUntil([&] { return answered.size() == kCount; }));

  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(requests[i]->error(), "") << i;
    EXPECT_EQ(requests[i]->text(), std::to_string(i));
    EXPECT_EQ(answered.count(std::to_string(i)), 1u) << i;
  }
  EXPECT_EQ(server_.RequestCount("/echo"), static_cast<std::size_t>(kCount));
}

TEST_F(WebRequestLifetime, RequestDestroyedWhileRunningLeavesThePumpWorking) {
  const std::size_t runningBefore = WebRequests::runningCount();
  auto running = WebRequest::Get(server_.Url("/slow"));
  auto notYetPolled = WebRequest::Get(server_.Url("/slow"));
  WaitUntilUnderway(running);
  EXPECT_EQ(WebRequests::runningCount(), runningBefore + 2);

  // Dropping the last handle ends the request at once, and the count falls before the next Poll.
  running.reset();
  notYetPolled.reset();
  EXPECT_EQ(WebRequests::runningCount(), runningBefore);

  auto next = WebRequest::Get(server_.Url("/echo?i=1"));
  ASSERT_TRUE(PollUntil([&] { return next->isDone(); }));
  EXPECT_EQ(next->text(), "1");
}

TEST_F(WebRequestLifetime, HandleCapturedByItsCallbackIsReleasedAfterTheCall) {
  std::string answer;
  std::weak_ptr<WebRequest> watch;
  {
    auto request = WebRequest::Get(server_.Url("/echo?i=3"));
    watch = request;
    // The copy of the handle inside the callback forms a cycle that keeps the request alive after
    // the block ends. Only the release of the callback after its call breaks it, which is what the
    // wait for the weak pointer to expire checks.
    request->SetOnDone([request, &answer](WebRequest& done) { answer = done.text(); });
  }
  ASSERT_FALSE(watch.expired());

  ASSERT_TRUE(PollUntil([&] { return watch.expired(); }));
  EXPECT_EQ(answer, "3");
}

TEST_F(WebRequestLifetime, CallbackMayDestroyOrAbortRequestsWaitingForTheirCallback) {
  // Requests that cannot start all finish at once, so their callbacks come in the same Poll.
  std::vector<std::string> called;
  auto first = WebRequest::Get("");
  auto destroyed = WebRequest::Get("");
  auto aborted = WebRequest::Get("");
  auto last = WebRequest::Get("");
  // Both other requests have finished and are waiting for their callbacks in this same Poll.
  // Destroying one and aborting the other must cancel those callbacks without disturbing the one
  // for last.
  first->SetOnDone([&](WebRequest&) {
    called.push_back("first");
    destroyed.reset();
    aborted->Abort();
  });
  destroyed->SetOnDone([&](WebRequest&) { called.push_back("destroyed"); });
  aborted->SetOnDone([&](WebRequest&) { called.push_back("aborted"); });
  last->SetOnDone([&](WebRequest&) { called.push_back("last"); });

  WebRequests::Poll();

  EXPECT_EQ(called, (std::vector<std::string>{"first", "last"}));
}

TEST_F(WebRequestLifetime, CallbackMayStartTheNextRequest) {
  std::shared_ptr<WebRequest> second;
  auto first = WebRequest::Get(server_.Url("/echo?i=1"));
  first->SetOnDone([&](WebRequest& done) {
    // The first answer, "1", becomes part of the next address, so the second request asks for
    // i=12.
    second = WebRequest::Get(server_.Url("/echo?i=" + done.text() + "2"));
    WebRequests::Poll();  // nested: does nothing
  });

  // The null check is needed because second stays empty until the first callback has run.
  ASSERT_TRUE(PollUntil([&] { return second != nullptr && second->isDone(); }));
  EXPECT_EQ(second->text(), "12");
}

}  // namespace
}  // namespace engine
