/*
 * Drives the update manager singleton through Init and CheckUpdate against the fixture's local
 * HTTP server. A test first plants files or sets the server's answer, then runs a check and turns
 * frames until the expected reports arrive. Results are read from three places: the calls recorded
 * by the listener, the check bodies the server received, and the names left in the download
 * directory. The last tests follow a main package offer out to the external opener program.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/UrlOpener.h"
#include "foundation/json/JObject.h"
#include "foundation/update/UpdateManager.h"
#include "tests/foundation/update/UpdateManagerFixture.h"

namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Update::Patch;
using PelPlugin::Update::PatchIndex;
using PelPlugin::Update::UpdateManager;
using PelPlugin::Update::UpdateType;
using namespace std::chrono_literals;

class UpdateManagerCheckTest : public support::UpdateManagerFixture {
 protected:
  // A check as the game would run it: Init at start-up, then the check.
  void Check(PelPlugin::Data::Json::JObjectRef customData = nullptr) {
    UpdateManager::Ins().Init(kVersionCode);
    UpdateManager::Ins().CheckUpdate(server_.Url("/check"), customData, &listener_);
  }
  // Runs frames until the listener has heard `count` reports.
  void RunUntilCalls(std::size_t count) {
    // Counts reports since the list was last cleared, so a second check in the same test has to
    // wait for 2.
    RunUntil([&] { return listener_.calls.size() >= count; });
  }

  support::RecordingUpdateListener listener_;
};

TEST_F(UpdateManagerCheckTest, PatchVersionCodeIsMinusOneBeforeInitAndZeroWithoutAnIndex) {
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), -1);
  UpdateManager::Ins().Init(kVersionCode);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 0);
  EXPECT_EQ(UpdateManager::Ins().gameObject().name(), "UpdateManager(AUTO)");
}

TEST_F(UpdateManagerCheckTest, InitKeepsAnIndexOfThisVersion) {
  WriteDownload("ui_!_Main", "bundle");
  PatchIndex index;
  index.Version = kVersionCode;
  index.PatchVersion = 3;
  index.UpdatePatch("ui_!_Main", Patch{1, 1, Md5("bundle")});
  ASSERT_TRUE(index.WriteToFile());
  Rescan();
  UpdateManager::Ins().Init(kVersionCode);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 3);
  EXPECT_EQ(DownloadNames(), (std::vector<std::string>{".patchIndex", "ui_!_Main"}));
}

// An index of another version, or one that cannot be read, discards every download.
TEST_F(UpdateManagerCheckTest, InitDiscardsDownloadsOfAnotherVersionOrAnUnreadableIndex) {
  // Encrypts with the fixture's own key, so a case built with it fails for its plain text and not
  // for its key.
  const auto des = [](const std::string& text) {
    return *PelPlugin::Security::DESUtil::Encrypt(text, kKey, kIv);
  };
  struct Case {
    const char* what;
    std::string indexFile;
  };
  // The cases fail at successive stages: version, decryption, parsing, then JSON type. "another
  // key" carries the right version 12, so only its key can get it discarded, and "[12]" is valid
  // JSON but an array.
  const std::vector<Case> cases = {
      {"version 11", des(R"({"Version":11,"PatchVersion":4,"Patches":{}})")},
      {"not DES text", "plain text, not Base64"},
      {"another key", *PelPlugin::Security::DESUtil::Encrypt(R"({"Version":12})", "otherkey", kIv)},
      {"not JSON", des("{not json")},
      {"not an object", des("[12]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDownload("ui_!_Main", "old bundle");
    WriteDownload(".patchIndex", c.indexFile);
    Rescan();
    UpdateManager::Ins().Init(kVersionCode);
    // The version 11 index holds PatchVersion 4, so 0 shows that nothing of it was taken over.
    EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 0);
    // DownloadNames also lists .patchIndex, so an empty result means that the index file went
    // along with the bundle.
    EXPECT_TRUE(DownloadNames().empty());
  }
}

TEST_F(UpdateManagerCheckTest, CheckSendsVersionsAndCustomData) {
  AnswerAlways(R"({"P":{"Type":1,"Info":"x"}})");
  Check();
  // A Type 1 answer yields a single report, so one call means the first check is finished before
  // the second starts.
  RunUntilCalls(1);
  auto custom = JObject::Parse(R"({"channel":"store","version":99})");
  Check(custom);
  RunUntilCalls(2);
  // The custom data is merged over the manager's own fields: its version 99 replaces 12 in the
  // same position, and channel is appended. The comparison is on exact text, so key order matters.
  EXPECT_EQ(Checks(), (std::vector<std::string>{R"({"version":12,"patchVersion":0})",
                                                R"({"version":99,"patchVersion":0,"channel":"store"})"}));
}

TEST_F(UpdateManagerCheckTest, NoUpdateWithNothingInstalledPasses) {
  AnswerAlways(R"({"P":{"Type":0,"PatchVersion":0,"Patches":{}}})");
  Check();
  RunUntilCalls(3);
  // The extra frames give an unexpected fourth report time to show up.
  RunFor(30ms);
  EXPECT_EQ(listener_.calls, (std::vector<std::string>{"OnVerifyStart", "OnVerifySuccess", "OnPassUpdate"}));
}

TEST_F(UpdateManagerCheckTest, UnusableAnswersAreErrors) {
  struct Case {
    int status;
    std::string body;
    std::string call;
  };
  const std::vector<Case> cases = {
      {200, R"({"E":"version unknown"})", "OnError(version unknown)"},
      {500, "oops", "OnError(HTTP/1.1 500 Internal Server Error)"},
      {200, "[1,2]", "OnError(the update answer is not a JSON object"},
      {200, R"("text")", "OnError(the update answer is not a JSON object"},
      {200, "", "OnError(the update answer is not a JSON object"},
      {200, "{broken", "OnError(the update answer is not a JSON object: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    listener_.calls.clear();
    AnswerAlways(c.body, c.status);
    Check();
    RunUntilCalls(1);
    ASSERT_EQ(listener_.calls.size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test. The expected
    // texts without a closing bracket leave room for further detail.
    EXPECT_EQ(listener_.calls[0].rfind(c.call, 0), 0u) << listener_.calls[0];
  }
}

TEST_F(UpdateManagerCheckTest, UnknownAnswerTypeReportsNothing) {
  AnswerAlways(R"({"P":{"Type":7}})");
  Check();
  // No report will come to wait for, so the test waits for the request to reach the server and
  // then allows 100 ms for the answer to be handled.
  RunUntil([&] { return !Checks().empty(); });
  RunFor(100ms);
  EXPECT_TRUE(listener_.calls.empty());
}

TEST_F(UpdateManagerCheckTest, ChecksWithoutAListenerRunQuietly) {
  AnswerAlways(R"({"P":{"Type":0}})");
  UpdateManager::Ins().Init(kVersionCode);
  UpdateManager::Ins().CheckUpdate(server_.Url("/check"), nullptr, nullptr);
  RunUntil([&] { return !Checks().empty(); });
  RunFor(50ms);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 0);
}

// The main package address reaches the opener as one argument, with nothing interpreted.
TEST_F(UpdateManagerCheckTest, MainPackageOfferOpensTheAddressWithoutAShell) {
  const auto opener = temp_ / "fake-opener";
  const auto record = temp_ / "opened.txt";
  const auto marker = temp_ / "pwned";
  {
    // The inner block closes the script before it is run; Linux refuses to execute a file that is
    // still open for writing.
    std::ofstream script(opener);
    // Records the argument count and the first argument. The text goes to a .tmp file that is then
    // renamed, so once the record exists it is complete.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
           << record.string() << ".tmp' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  engine::UrlOpener::SetProgram(opener.string());

  // A shell would split this address at the space and the ampersand and run the touch command,
  // which would create the marker file. It goes into the JSON unescaped, so it must contain no
  // double quote or backslash.
  const std::string url =
      "http://127.0.0.1/Main Download/111.apk?a=1&b=$(touch " + marker.string() + ");c='d'";
  AnswerAlways(R"({"P":{"Type":1,"Version":13,"Info":"new package","URL":")" + url + R"("}})");
  UpdateManager::Ins().GoToMainUpdate();  // no offer yet: nothing
  Check();
  RunUntilCalls(1);
  EXPECT_EQ(listener_.calls, (std::vector<std::string>{"OnFindMainUpdate(new package)"}));
  EXPECT_EQ(UpdateManager::Ins().updateType(), UpdateType::MainPak);
  UpdateManager::Ins().GoToMainUpdate();

  // The opener is a separate process that does not depend on frames, so its record is polled
  // against the clock.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  // Reset before the ASSERT, which leaves the test on failure and would otherwise keep the fake
  // opener set for later tests.
  engine::UrlOpener::SetProgram({});
  ASSERT_TRUE(std::filesystem::exists(record));
  EXPECT_EQ(support::ReadFile(record), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(UpdateManagerCheckTest, OpenerThatCannotStartIsAnError) {
  engine::UrlOpener::SetProgram((temp_ / "no-such-opener").string());
  EXPECT_FALSE(engine::UrlOpener::Open("http://127.0.0.1/"));
  engine::UrlOpener::SetProgram({});
}

}  // namespace
