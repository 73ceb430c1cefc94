// Every way the foundation reaches the network, pointed at an https server whose certificate
// nothing trusts: each request fails with the TLS error, reaches no handler, and leaves nothing
// behind (no cached picture, no installed patch file).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebForm.h"
#include "foundation/net/HttpManager.h"
#include "foundation/update/ResManager.h"
#include "foundation/update/UpdateManager.h"
#include "tests/foundation/update/UpdateManagerFixture.h"
#include "tests/support/TestCertificates.h"

namespace {

using PelPlugin::Net::HttpManager;
using PelPlugin::Update::AssetRead;
using PelPlugin::Update::ResManager;
using PelPlugin::Update::UpdateManager;
using support::LocalHttpServer;

constexpr const char* kTlsError = "SSL certificate problem: self-signed certificate";

class UntrustedServerTest : public support::UpdateManagerFixture {
 protected:
  void SetUp() override {
    UpdateManagerFixture::SetUp();
    untrusted_.Get("/picture.png", LocalHttpServer::Reply(200, "png bytes", "image/png"));
    untrusted_.Get("/data", LocalHttpServer::Reply(200, "data"));
    untrusted_.Post("/data", LocalHttpServer::Reply(200, "data"));
    untrusted_.Post("/check",
                    LocalHttpServer::Reply(200, R"({"P":{"Type":0,"PatchVersion":0,"Patches":{}}})"));
    untrusted_.Get("/PatchDownload/Config-2", LocalHttpServer::Reply(200, "config v2"));
  }

  LocalHttpServer untrusted_{support::SelfSignedCertificate({"127.0.0.1"})};
  support::RecordingUpdateListener listener_;
};

TEST_F(UntrustedServerTest, EveryRequestFailsWithTheTlsErrorAndLeavesNothingBehind) {
  // The update manager tells its listener: its first report is the outcome.
  auto outcome = [this](std::optional<std::string>& failed) {
    return [this, &failed] {
      if (!listener_.calls.empty()) failed = listener_.calls.front();
      return failed.has_value();
    };
  };
  auto told = [](std::optional<std::string>& failed) { return [&failed] { return failed.has_value(); }; };
  auto keepError = [](std::optional<std::string>& failed) {
    return [&failed](const std::optional<std::string>& error, engine::WebRequest&) {
      failed = error.value_or("");
    };
  };
  // Each path starts its request and gives the condition that holds once the caller has been told
  // the outcome, which it puts in `failed` ("" for a success).
  const struct {
    const char* name;
    std::function<std::function<bool()>(std::optional<std::string>& failed)> start;
    const char* told;  // the listener's report around the error, "" for the error alone
  } paths[] = {
      {"HttpManager GET",
       [&](auto& failed) {
         HttpManager::SimpleGet(untrusted_.Url("/data"), keepError(failed), {});
         return told(failed);
       },
       ""},
      {"HttpManager POST",
       [&](auto& failed) {
         engine::WebForm form;
         form.AddField("A", "B");
         HttpManager::SimplePost(untrusted_.Url("/data"), form, keepError(failed), {});
         return told(failed);
       },
       ""},
      {"URL cache",
       [&](auto& failed) {
         ResManager::Ins().LoadAssetAsync("ADImages/", untrusted_.Url("/picture.png"),
                                          [&failed](const AssetRead& read) { failed = read.error; });
         return told(failed);
       },
       ""},
      {"address read at once",
       [&](auto& failed) {
         failed = ResManager::ReadAddress(untrusted_.Url("/picture.png")).error;
         return told(failed);
       },
       ""},
      {"update check",
       [&](auto& failed) {
         UpdateManager::Ins().Init(kVersionCode);
         UpdateManager::Ins().CheckUpdate(untrusted_.Url("/check"), nullptr, &listener_);
         return outcome(failed);
       },
       "OnError("},
      {"patch download",
       [&](auto& failed) {
         // The check itself is answered over plain http; the patch set lives on the https server.
         AnswerAlways(R"({"P":{"Type":2,"PatchVersion":5,"Info":"notice","URL":")" +
                      untrusted_.Url("/PatchDownload/{0}-{1}") +
                      R"(","Patches":{"Config":{"Version":2,"Size":1.5,"MD5":")" + Md5("config v2") +
                      R"("}}}})");
         listener_.downloadOnOffer = true;
         UpdateManager::Ins().Init(kVersionCode);
         UpdateManager::Ins().CheckUpdate(server_.Url("/check"), nullptr, &listener_);
         return [this, &failed] {
           for (const auto& call : listener_.calls) {
             if (!call.starts_with("OnFindPatchUpdate(")) failed = call;
           }
           return failed.has_value();
         };
       },
       "OnPatchDownloadFail("},
  };
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    listener_.calls.clear();
    std::optional<std::string> failed;
    RunUntil(path.start(failed));
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(*failed, std::string(path.told) + kTlsError + (*path.told != '\0' ? ")" : ""));
  }
  EXPECT_EQ(untrusted_.requests().size(), 0u);
  EXPECT_FALSE(
      std::filesystem::exists(*ResManager::CachedAssetPath("ADImages/", untrusted_.Url("/picture.png"))));
  EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "Config"));
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 0);
}

}  // namespace
