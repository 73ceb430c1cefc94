/*
 * Checks which server certificates WebRequest accepts, what error it reports for the others, and
 * that a redirect cannot lead from https to plain http. SetUp writes the test authority's
 * certificate to a PEM file; servers get certificates issued by that authority, and a request
 * trusts them when the file's path is passed as its caFile option. Send starts a request and
 * Finish, called on it next, installs the completion callback and polls until it has fired. The
 * servers' request counts show whether a refused request got through all the same.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "tests/engine/net/PollUntil.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestCertificates.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using support::LocalHttpServer;
using support::PollUntil;
using support::TestCertificate;
using support::TestCertificateAuthority;

// Requests against real TLS servers on 127.0.0.1, whose certificates a test authority issues.
class WebRequestTlsTest : public testing::Test {
 protected:
  // Runs before each test body, so the file exists by the time a request names it.
  void SetUp() override { authority_.certificate().WritePem(caFile_); }

  // Completes `request`, just made, counting the completion callbacks it gets.
  static int Finish(const std::shared_ptr<WebRequest>& request) {
    int calls = 0;
    // Captured by reference, so the poll below reads the very counter that the callback raises.
    request->SetOnDone([&calls](WebRequest&) { ++calls; });
    EXPECT_TRUE(PollUntil([&] { return calls > 0; })) << request->url();
    // The predicate stays false, so this waits out the full 20 ms, and its result carries no
    // information.
    PollUntil([] { return false; }, 20ms);  // a second callback would arrive meanwhile
    return calls;
  }

  // The form is built for either method, but only a POST carries it; a server that saw the POST
  // can be asked for field "A".
  std::shared_ptr<WebRequest> Send(WebRequest::Method method, const std::string& url,
                                   WebRequestOptions options) {
    WebForm form;
    form.AddField("A", "Report.Log");
    return method == WebRequest::Method::Get ? WebRequest::Get(url, options)
                                             : WebRequest::Post(url, form, options);
  }

  TestCertificateAuthority authority_;
  support::TempDir dir_{"bombclear-tls"};
  // Has to stay below dir_: members are initialised in the order of their declaration, and this
  // path is built from dir_.
  const std::string caFile_ = (dir_ / "authority.pem").string();
};

TEST_F(WebRequestTlsTest, AnUntrustedCertificateFailsBeforeAnythingIsSent) {
  // `certificate` is a function because the authority belongs to the fixture and is handed in only
  // when the case runs; the self-signed cases ignore it. `trustAuthority` decides whether the
  // request is given the authority's file.
  struct Case {
    const char* what;
    std::function<TestCertificate(const TestCertificateAuthority&)> certificate;
    bool trustAuthority;
    const char* errorPart;
  };
  // Validity times are offsets from now: -48h to -24h ended a day ago, 24h to 48h starts tomorrow.
  // The last case has a proper certificate and fails only because the request is not told about
  // its issuer.
  const std::vector<Case> cases = {
      {"self-signed", [](const auto&) { return support::SelfSignedCertificate({"127.0.0.1"}); }, true,
       "self-signed certificate"},
      {"self-signed, system bundle",
       [](const auto&) { return support::SelfSignedCertificate({"127.0.0.1"}); }, false,
       "self-signed certificate"},
      {"another host name",
       [](const auto& ca) {
         return ca.Issue({"other.example", "10.1.2.3"});
       },
       true, "no alternative certificate subject name matches target host name '127.0.0.1'"},
      {"expired",
       [](const auto& ca) { return ca.Issue({"127.0.0.1"}, {.notBefore = -48h, .notAfter = -24h}); }, true,
       "certificate has expired"},
      {"not yet valid",
       [](const auto& ca) { return ca.Issue({"127.0.0.1"}, {.notBefore = 24h, .notAfter = 48h}); }, true,
       "certificate is not yet valid"},
      {"an authority the system does not know", [](const auto& ca) { return ca.Issue({"127.0.0.1"}); }, false,
       "unable to get local issuer certificate"},
  };
  for (const auto& c : cases) {
    // A server takes its certificate when constructed, so every case needs its own.
    LocalHttpServer server(c.certificate(authority_));
    server.Get("/config", LocalHttpServer::Reply(200, "{}"));
    // Both routes would answer 200, so a failure below cannot come from a missing route.
    server.Post("/config", LocalHttpServer::Reply(200, "{}"));
    for (auto method : {WebRequest::Method::Get, WebRequest::Method::Post}) {
      SCOPED_TRACE(std::string(c.what) + (method == WebRequest::Method::Get ? ", GET" : ", POST"));
      auto request = Send(method, server.Url("/config"), {.caFile = c.trustAuthority ? caFile_ : ""});

      EXPECT_EQ(Finish(request), 1);
      EXPECT_TRUE(request->isDone());
      EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
      EXPECT_EQ(request->responseCode(), 0);
      EXPECT_EQ(request->text(), "");
    }
    // Covers the GET and the POST together: the form must not have left the client before the
    // certificate was refused.
    EXPECT_EQ(server.requests().size(), 0u) << c.what;
  }
}

TEST_F(WebRequestTlsTest, ACertificateOfATrustedAuthorityForThisHostSucceeds) {
  LocalHttpServer server(authority_.Issue({"127.0.0.1"}));
  server.Get("/hello", LocalHttpServer::Reply(200, "secure hello"));
  server.Post("/api", LocalHttpServer::Reply(200, "posted"));

  auto get = Send(WebRequest::Method::Get, server.Url("/hello"), {.caFile = caFile_});
  EXPECT_EQ(Finish(get), 1);
  auto post = Send(WebRequest::Method::Post, server.Url("/api"), {.caFile = caFile_});
  // The GET is complete before the POST is sent, which fixes the order of the server's log:
  // seen[1] below is the POST.
  EXPECT_EQ(Finish(post), 1);

  EXPECT_EQ(get->error(), "");
  EXPECT_EQ(get->responseCode(), 200);
  EXPECT_EQ(get->text(), "secure hello");
  EXPECT_EQ(post->error(), "");
  EXPECT_EQ(post->text(), "posted");
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].params.find("A")->second, "Report.Log");
}

TEST_F(WebRequestTlsTest, AnUnreadableTrustFileFailsTheRequest) {
  LocalHttpServer server(authority_.Issue({"127.0.0.1"}));
  server.Get("/hello", LocalHttpServer::Reply(200, "secure hello"));
  // The temporary stream is destroyed at the end of this statement, which writes and closes the
  // file before a request reads it.
  std::ofstream(dir_ / "not-pem.pem") << "not a certificate\n";
  // One path with no file behind it and one file that holds no certificate. The server's
  // certificate is good, so the trust file is the only possible cause of failure.
  for (const auto& file : {(dir_ / "missing.pem").string(), (dir_ / "not-pem.pem").string()}) {
    auto request = Send(WebRequest::Method::Get, server.Url("/hello"), {.caFile = file});
    EXPECT_EQ(Finish(request), 1) << file;
    EXPECT_NE(request->error(), "") << file;
    EXPECT_EQ(request->text(), "") << file;
  }
  EXPECT_EQ(server.requests().size(), 0u);
}

TEST_F(WebRequestTlsTest, RedirectsFromHttpsStayOnHttps) {
  // A second server without TLS, whose request count reveals whether a downgraded redirect was
  // followed.
  LocalHttpServer plain;
  plain.Get("/plain", LocalHttpServer::Reply(200, "in the clear"));
  LocalHttpServer secure(authority_.Issue({"127.0.0.1"}));
  secure.Get("/new", LocalHttpServer::Reply(200, "moved safely"));
  secure.Get("/to-https", LocalHttpServer::Redirect(secure.Url("/new")));
  secure.Get("/to-http", LocalHttpServer::Redirect(plain.Url("/plain")));
  // The same target with an explicit 301, so that the refusal does not depend on one redirect
  // status.
  secure.Get("/to-http-permanently", LocalHttpServer::Redirect(plain.Url("/plain"), 301));

  auto safe = Send(WebRequest::Method::Get, secure.Url("/to-https"), {.caFile = caFile_});
  EXPECT_EQ(Finish(safe), 1);
  EXPECT_EQ(safe->error(), "");
  EXPECT_EQ(safe->text(), "moved safely");

  // The scheme is matched whatever its case, as libcurl matches it.
  const std::string upperCase = "HTTPS" + secure.Url("/to-http").substr(5);
  for (const std::string& url : {secure.Url("/to-http"), secure.Url("/to-http-permanently"), upperCase}) {
    auto downgraded = Send(WebRequest::Method::Get, url, {.caFile = caFile_});
    EXPECT_EQ(Finish(downgraded), 1) << url;
    EXPECT_NE(downgraded->error(), "") << url;
    EXPECT_EQ(downgraded->text(), "") << url;
  }
  // Zero means that the redirects were stopped before the plain server was asked, not that its
  // answer was thrown away afterwards.
  EXPECT_EQ(plain.RequestCount("/plain"), 0u);

  // From plain http, a redirect to https (and on to http) is as before.
  plain.Get("/up", LocalHttpServer::Redirect(secure.Url("/new")));
  // The first hop is plain, yet caFile is needed: the second hop has to verify the secure server.
  auto upgraded = Send(WebRequest::Method::Get, plain.Url("/up"), {.caFile = caFile_});
  EXPECT_EQ(Finish(upgraded), 1);
  EXPECT_EQ(upgraded->error(), "");
  EXPECT_EQ(upgraded->text(), "moved safely");
}

}  // namespace
}  // namespace engine
