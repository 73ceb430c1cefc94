/*
 * Drives WebRequest end to end against a real local HTTP server: a test registers routes, starts a
 * GET or POST through a static factory, polls until the request is done, then checks its error,
 * status, text and progress. An empty error string stands for success. What the server received is
 * read back from its request log, so the sent bytes are checked as well as the answer. Routes have
 * to be registered before the request that uses them starts.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "tests/engine/net/PollUntil.h"
#include "tests/support/LocalHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using support::LocalHttpServer;
using support::PollUntil;

// GoogleTest builds a new fixture object for every test, and with it a new server, so counts such
// as `seen.size() == 1` cover only the traffic of the running test.
class WebRequestTest : public testing::Test {
 protected:
  // Waits for completion, failing the test (not hanging it) when the request never finishes.
  static void Finish(const std::shared_ptr<WebRequest>& request) {
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only Finish: the
    // calling test still runs its own checks after it.
    ASSERT_TRUE(PollUntil([&] { return request->isDone(); })) << request->url();
  }

  // As a fixture member it outlives the locals of the test body, so the server is still there
  // while a test's requests are released.
  LocalHttpServer server_;
};

TEST_F(WebRequestTest, PostSendsTheFormTheServerDecodesBack) {
  // The values are picked to expose encoding slips: a bare '&' or '=' would split a pair in the
  // wrong place, a bare '+' would decode to a space, the double space must not shrink to one, and
  // the empty value must still arrive as a parameter.
  const std::vector<std::pair<std::string, std::string>> fields = {{"A", "Report.Log"},
                                                                   {"spaces", "a b  c"},
                                                                   {"amp&eq", "x=1&y=2"},
                                                                   {"plus", "1+1"},
                                                                   {"unicode", "奖励已经领取过啦"},
                                                                   {"json", R"({"v":[1,"é"]})"},
                                                                   {"empty", ""}};
  WebForm form;
  for (const auto& [name, value] : fields) form.AddField(name, value);
  server_.Post("/api", LocalHttpServer::Reply(200, "ok"));

  auto request = WebRequest::Post(server_.Url("/api"), form);
  Finish(request);

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "ok");
  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // The raw body shows that nothing changed on the way; the decoded parameters below show that a
  // server can read the encoding. Encode() alone could be wrong on both sides of this comparison.
  EXPECT_EQ(seen[0].body, form.Encode());
  auto type = seen[0].headers.find("Content-Type");
  // Must stop the test here, because the next check dereferences the iterator.
  ASSERT_NE(type, seen[0].headers.end());
  EXPECT_EQ(type->second, "application/x-www-form-urlencoded");
  for (const auto& [name, value] : fields) {
    auto found = seen[0].params.find(name);
    ASSERT_NE(found, seen[0].params.end()) << name;
    EXPECT_EQ(found->second, value) << name;
  }
}

TEST_F(WebRequestTest, LargePostArrivesWhole) {
  // The letter 'v' needs no escaping in a form, so the expected body is simply "P=" and the value,
  // 300,002 bytes in all.
  const std::string value(300'000, 'v');
  WebForm form;
  form.AddField("P", value);
  server_.Post("/big", LocalHttpServer::Reply(200, "ok"));

  auto request = WebRequest::Post(server_.Url("/big"), form);
  Finish(request);

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->uploadProgress(), 1.0f);
  const auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, "P=" + value);
}

TEST_F(WebRequestTest, GetGivesTextStatusAndFullProgress) {
  server_.Get("/hello", LocalHttpServer::Reply(200, "hello, 世界"));

  // The route is registered as "/hello" without a query, and the request must still reach it with
  // "?x=1" attached.
  auto request = WebRequest::Get(server_.Url("/hello?x=1"));
  // Checked before any polling: Get has to return at once and not block until the answer is in.
  EXPECT_FALSE(request->isDone());
  Finish(request);

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello, 世界");
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].method, "GET");
}

TEST_F(WebRequestTest, GetGivesBinaryBytesUnchanged) {
  std::string payload;
  // Gives 768 bytes, each byte value three times, among them NUL, CR, LF and everything above 127.
  // Code that stops at a zero or translates line ends would change the payload.
  for (int i = 0; i < 3 * 256; ++i) payload += static_cast<char>(i % 256);
  server_.Get("/file.bin", LocalHttpServer::Reply(200, payload, "application/octet-stream"));

  auto request = WebRequest::Get(server_.Url("/file.bin"));
  Finish(request);

  EXPECT_EQ(request->error(), "");
  // Asserted first so that the indexed loop below stays in range.
  ASSERT_EQ(request->bytes().size(), payload.size());
  for (std::size_t i = 0; i < payload.size(); ++i) {
    // Where char is signed, byte 200 is held as -56; the cast brings it back to 200 before the
    // comparison.
    ASSERT_EQ(request->bytes()[i], static_cast<std::uint8_t>(payload[i])) << "at " << i;
  }
}

TEST_F(WebRequestTest, FollowsRedirects) {
  server_.Get("/old", LocalHttpServer::Redirect("/new"));
  server_.Get("/new", LocalHttpServer::Reply(200, "moved here"));

  auto request = WebRequest::Get(server_.Url("/old"));
  Finish(request);

  EXPECT_EQ(request->error(), "");
  // The status is that of the last answer, not the redirect's own.
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "moved here");
}

// One row of the status table: the status the server sends and the exact error text expected for
// it, empty when the status counts as success.
struct StatusCase {
  int status;
  const char* error;
};

// Adds GetParam() to the plain fixture, so the parameterised test can use the same server_ and
// Finish.
class WebRequestStatus : public WebRequestTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(WebRequestStatus, StatusFromFourHundredIsAnErrorAndKeepsTheBody) {
  server_.Get("/status", LocalHttpServer::Reply(GetParam().status, "body of the answer"));

  auto request = WebRequest::Get(server_.Url("/status"));
  Finish(request);

  EXPECT_EQ(request->error(), GetParam().error);
  EXPECT_EQ(request->responseCode(), GetParam().status);
  // An error status still leaves the body readable, unlike a failed connection, where the text is
  // empty.
  EXPECT_EQ(request->text(), "body of the answer");
}

// 399 and 400 sit on either side of the boundary. From 400 on the error is the status line:
// protocol version, code and reason phrase.
INSTANTIATE_TEST_SUITE_P(Cases, WebRequestStatus,
                         testing::Values(StatusCase{200, ""}, StatusCase{399, ""},
                                         StatusCase{400, "HTTP/1.1 400 Bad Request"},
                                         StatusCase{404, "HTTP/1.1 404 Not Found"},
                                         StatusCase{500, "HTTP/1.1 500 Internal Server Error"},
                                         StatusCase{503, "HTTP/1.1 503 Service Unavailable"}));

TEST_F(WebRequestTest, RedirectToAMissingPageReportsTheFinalStatus) {
  // No route exists for "/gone", so the server's own 404 with the text "no route" ends the chain,
  // and that answer has to show up in the error instead of the redirect.
  server_.Get("/old", LocalHttpServer::Redirect("/gone"));

  auto request = WebRequest::Get(server_.Url("/old"));
  Finish(request);

  EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request->text(), "no route");
}

TEST_F(WebRequestTest, RefusedConnectionIsATransportError) {
  support::RefusingPort refusing;

  auto request = WebRequest::Get(refusing.Url("/"));
  Finish(request);

  EXPECT_NE(request->error(), "");
  // The message has to contain the port, so that a log tells which address failed. The status
  // stays 0 because no HTTP answer ever came.
  EXPECT_NE(request->error().find(std::to_string(refusing.port())), std::string::npos) << request->error();
  EXPECT_EQ(request->responseCode(), 0);
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, AddressesOtherThanTheWebAreRefused) {
  // Two foreign schemes, a text that is no URL and an empty one. Each request must still reach the
  // done state, or a caller polling isDone() would wait forever.
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url", ""}) {
    auto request = WebRequest::Get(url);
    Finish(request);
    EXPECT_NE(request->error(), "") << url;
    EXPECT_EQ(request->text(), "") << url;
  }
}

TEST_F(WebRequestTest, RedirectOutOfTheWebIsRefused) {
  // The starting address is ordinary http and the file: target appears only in the redirect, so
  // checking the first address alone would not catch it.
  server_.Get("/escape", LocalHttpServer::Redirect("file:///etc/hostname"));

  auto request = WebRequest::Get(server_.Url("/escape"));
  Finish(request);

  EXPECT_NE(request->error(), "");
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, TimeoutOptionEndsASlowTransfer) {
  // The answer comes after 5 s and the limit is 200 ms, so the request has to give up long before
  // there is anything to read.
  server_.Get("/late", server_.Delayed(5s, LocalHttpServer::Reply(200, "too late")));

  auto request = WebRequest::Get(server_.Url("/late"), {.timeout = 200ms});
  Finish(request);

  EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(WebRequestTest, ProgressRisesWhileAnAnnouncedBodyArrivesSlowly) {
  const std::string body(4000, 'p');
  // 4000 bytes in pieces of 500, 30 ms apart, take about a quarter of a second. Sized framing
  // announces the length, which makes a fraction possible: 1000 bytes received are 0.25.
  server_.Get("/slow", server_.Slow(body, 500, 30ms, LocalHttpServer::Framing::Sized));

  auto request = WebRequest::Get(server_.Url("/slow"));
  std::vector<float> seen;
  ASSERT_TRUE(PollUntil([&] {
    // Samples are kept in polling order, so the is_sorted check below means that progress never
    // went back.
    seen.push_back(request->downloadProgress());
    return request->isDone();
  }));

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), body);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  std::vector<float> partial;
  for (float p : seen) {
    // Keeps only fractions strictly between 0 and 1 that exceed the last one kept: samples 0,
    // 0.125, 0.125, 0.25, 1 leave 0.125 and 0.25. Repeated polls between two pieces therefore do
    // not inflate the count.
    if (p > 0.0f && p < 1.0f && (partial.empty() || p > partial.back())) partial.push_back(p);
  }
  // Eight pieces: several different fractions must have been seen before the end.
  EXPECT_GE(partial.size(), 3u);
  EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(WebRequestTest, ChunkedBodyOfUnknownLengthArrivesWholeWithProgressZeroUntilDone) {
  std::string body;
  // The text is 440 bytes long and goes out 40 at a time, so the cuts fall inside the numbered
  // pieces and a lost or swapped chunk would show in the comparison.
  for (int i = 0; i < 50; ++i) body += "piece " + std::to_string(i) + ";";
  server_.Get("/chunked", server_.Slow(body, 40, 5ms, LocalHttpServer::Framing::Chunked));

  auto request = WebRequest::Get(server_.Url("/chunked"));
  ASSERT_TRUE(PollUntil([&] {
    if (request->isDone()) return true;
    // Without an announced length there is no total to divide by. isDone() is asked first because
    // the value jumps to 1 on completion.
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    return false;
  }));

  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), body);
  EXPECT_EQ(request->downloadProgress(), 1.0f);
}

// The body is held in memory, so it has a limit: a body above it, announced or arriving in pieces,
// fails with an error naming the limit, and nothing of it is kept.
TEST_F(WebRequestTest, BodyAboveTheLimitFailsWithAClearError) {
  // The limit is inclusive: 5000 bytes fit a limit of 5000 and 5001 do not, with either framing.
  // The 200000-byte case runs far past its limit instead of ending one byte beyond it.
  const struct {
    std::uint64_t length;
    std::size_t limit;
    LocalHttpServer::Framing framing;
    bool fits;
  } cases[] = {
      {5000, 5000, LocalHttpServer::Framing::Sized, true},
      {5000, 5000, LocalHttpServer::Framing::Chunked, true},
      {5001, 5000, LocalHttpServer::Framing::Sized, false},
      {5001, 5000, LocalHttpServer::Framing::Chunked, false},
      {200000, 70000, LocalHttpServer::Framing::Chunked, false},
      // Ten gigabytes announced, or sent without an announced length: refused long before the end.
      {10'000'000'000ULL, 1 << 20, LocalHttpServer::Framing::Sized, false},
      {10'000'000'000ULL, 1 << 20, LocalHttpServer::Framing::Chunked, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes, limit " + std::to_string(c.limit) +
                 (c.framing == LocalHttpServer::Framing::Sized ? ", sized" : ", chunked"));
    // Every round registers "/big" again and relies on the newest handler being the one that
    // answers.
    server_.Get("/big", server_.Flood(c.length, c.framing));
    auto request = WebRequest::Get(server_.Url("/big"), {.maxBodyBytes = c.limit});
    Finish(request);
    if (c.fits) {
      EXPECT_EQ(request->error(), "");
      EXPECT_EQ(request->text(), std::string(c.length, 'x'));
    } else {
      EXPECT_EQ(request->error(), "Response body larger than " + std::to_string(c.limit) + " bytes");
      EXPECT_EQ(request->text(), "");
    }
  }
}

TEST_F(WebRequestTest, DefaultLimitTakesLargeBodies) {
  // 3 << 20 is 3,145,728 bytes, three times the largest limit set in the table above. No option is
  // passed here, so the default has to allow at least this much.
  server_.Get("/big", server_.Flood(3 << 20, LocalHttpServer::Framing::Chunked));
  auto request = WebRequest::Get(server_.Url("/big"));
  Finish(request);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text().size(), std::size_t{3} << 20);
}

}  // namespace
}  // namespace engine
