/*
 * Runs whole patch updates against a local server: offer, download, installation, index update and
 * the verification that follows. ServePatchSet publishes a set together with its files, Check
 * starts the manager, and RunUntilSaw turns frames until the wanted report or a failure arrives.
 * The tests then compare the listener's calls, the download directory, the index text and the
 * server's request counts. Several tests go through more than one check, since what one check
 * leaves on disk decides what the next one fetches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/update/UpdateManager.h"
#include "tests/foundation/update/UpdateManagerFixture.h"

namespace {

using PelPlugin::Update::Patch;
using PelPlugin::Update::PatchIndex;
using PelPlugin::Update::UpdateManager;
using namespace std::chrono_literals;

// The update server of these tests: patch set 5 is the current one. A client below it is offered
// the set; a client on it is told there is nothing new, with the set's files for verification.
class UpdateManagerDownloadTest : public support::UpdateManagerFixture {
 protected:
  // One entry of the served set. An empty content gives an empty MD5 in the answer, which marks a
  // deletion, and no file is served for it.
  struct File {
    std::string name;
    int version;
    std::string content;  // empty: to be deleted
  };

  // Names are pasted into the JSON as they are, so a name that needs escaping must be passed
  // already escaped. Each entry has size 1.5, which the expected offer sizes build on.
  void ServePatchSet(const std::vector<File>& files, int patchVersion = 5) {
    std::string patches;
    for (const File& f : files) {
      if (!patches.empty()) patches += ",";
      patches += "\"" + f.name + "\":{\"Version\":" + std::to_string(f.version) + ",\"Size\":1.5,\"MD5\":\"" +
                 (f.content.empty() ? "" : Md5(f.content)) + "\"}";
      if (!f.content.empty()) ServeFile(f.name, f.version, f.content);
    }
    const std::string set = "\"PatchVersion\":" + std::to_string(patchVersion) +
                            ",\"Info\":\"patch notice\",\"URL\":\"" + PatchBaseUrl() + "\",\"Patches\":{" +
                            patches + "}";
    const std::string current = "\"patchVersion\":" + std::to_string(patchVersion);
    // The server runs this after the function has returned, so the strings are captured by copy.
    // The choice is made by searching the request body: "patchVersion":5 gets Type 0, while
    // "patchVersion":0 gets Type 2 and with it the offer.
    Answer([set, current](const std::string& p) {
      const int type = p.find(current) != std::string::npos ? 0 : 2;
      return std::pair<int, std::string>(200, "{\"P\":{\"Type\":" + std::to_string(type) + "," + set + "}}");
    });
  }

  void Check() {
    UpdateManager::Ins().Init(kVersionCode);
    UpdateManager::Ins().CheckUpdate(server_.Url("/check"), nullptr, &listener_);
  }
  void RunUntilSaw(const std::string& call) {
    // Failure reports end the wait too, so a caller still has to check which report came.
    RunUntil([&] {
      return listener_.Saw(call) || listener_.SawStart("OnPatchDownloadFail") ||
             listener_.SawStart("OnError");
    });
  }

  support::RecordingUpdateListener listener_;
};

TEST_F(UpdateManagerDownloadTest, PatchSetIsFetchedDeletedInstalledAndThenVerified) {
  WriteDownload("old", "stale file");
  WriteDownload("Config", "config v0");
  PatchIndex installed;
  installed.Version = kVersionCode;
  installed.UpdatePatch("old", Patch{1, 1, Md5("stale file")});
  installed.UpdatePatch("Config", Patch{1, 1, Md5("config v0")});
  ASSERT_TRUE(installed.WriteToFile());
  Rescan();
  ServePatchSet({{"ui_!_Main", 3, "bundle v3"}, {"Config", 2, "config v2"}, {"old", 2, ""}});
  listener_.downloadOnOffer = true;

  Check();
  RunUntilSaw("OnPassUpdate");
  // The offered size is 3, the two downloads at 1.5 each; the deletion adds nothing. The
  // verification reports come without another Check from the test, because the manager asks the
  // server again after installing.
  EXPECT_EQ(listener_.calls,
            (std::vector<std::string>{"OnFindPatchUpdate(patch notice, 3)", "OnPatchDownloadFinish",
                                      "OnVerifyStart", "OnVerifySuccess", "OnPassUpdate"}));
  EXPECT_EQ(support::ReadFile(DownloadDir() / "ui_!_Main"), "bundle v3");
  EXPECT_EQ(support::ReadFile(DownloadDir() / "Config"), "config v2");
  EXPECT_EQ(DownloadNames(), (std::vector<std::string>{".patchIndex", "Config", "ui_!_Main"}));
  EXPECT_EQ(server_.RequestCount("/PatchDownload/ui_!_Main-3"), 1u);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 5);
  // This second request already carries the new set number, which is why the server answered it
  // with Type 0.
  EXPECT_EQ(Checks().back(), R"({"version":12,"patchVersion":5})");

  // Files in the server's order, counted from 1, each ending at 1.0 before the next begins; the
  // deletion reports just 1.0.
  std::vector<std::string> steps;
  std::string last;
  for (const auto& p : listener_.progress()) {
    EXPECT_EQ(p.total, 3);
    const std::string step = std::to_string(p.current) + " " + p.name;
    // Repeated reports of one file collapse into a single step. A report of 1.0 alters last, so a
    // further report for that file would be added again: "2 Config" twice in the list would fail
    // the comparison below.
    if (step != last) steps.push_back(step);
    last = step;
    if (p.progress == 1.0f) last += " done";
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"1 ui_!_Main", "2 Config", "3 old"}));
  EXPECT_EQ(listener_.progress().back().progress, 1.0f);
}

TEST_F(UpdateManagerDownloadTest, InterruptedChainKeepsTheFinishedFilesListedAndTheOldPatchSet) {
  ServePatchSet({{"first", 1, "one"}, {"second", 1, "two"}});
  // Set after ServePatchSet, so that it replaces the answer registered there for the same path.
  server_.Get("/PatchDownload/second-1", support::LocalHttpServer::Reply(404, "missing"));
  listener_.downloadOnOffer = true;

  Check();
  // The finish report does not come here; the wait ends on the failure report.
  RunUntilSaw("OnPatchDownloadFinish");
  ASSERT_EQ(listener_.calls.back().rfind("OnPatchDownloadFail(HTTP/1.1 404", 0), 0u)
      << listener_.calls.back();
  EXPECT_EQ(support::ReadFile(DownloadDir() / "first"), "one");
  // The index already belongs to this version code (a first install starts from the empty index's
  // -1), while the patch set number stays the old one until the set is complete.
  EXPECT_EQ(IndexText(), R"({"Version":12,"PatchVersion":0,"PatchBaseURL":")" +
                             std::string("http://127.0.0.1:9/PatchDownload/{0}-{1}") +
                             R"(","Patches":{"first":{"Version":1,"Size":1.5,"MD5":")" + Md5("one") +
                             R"("}}})");

  // The next start-up keeps the finished file, and the next download fetches only what is left.
  Rescan();
  // Init discards downloads whose index has another version code, so "first" survives only because
  // the interrupted chain had already written version 12.
  UpdateManager::Ins().Init(kVersionCode);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 0);
  EXPECT_EQ(support::ReadFile(DownloadDir() / "first"), "one");
  ServeFile("second", 1, "two");
  listener_.calls.clear();
  Check();
  RunUntilSaw("OnPassUpdate");
  EXPECT_TRUE(listener_.Saw("OnPassUpdate"));
  EXPECT_EQ(support::ReadFile(DownloadDir() / "second"), "two");
  // Counts run over the whole test, so 1 means the second round did not fetch the file again.
  EXPECT_EQ(server_.RequestCount("/PatchDownload/first-1"), 1u);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 5);
}

TEST_F(UpdateManagerDownloadTest, CorruptedFileIsOfferedForRepairAndOnlyItIsFetchedAgain) {
  ServePatchSet({{"a", 1, "content a"}, {"b", 1, "content b"}});
  listener_.downloadOnOffer = true;
  Check();
  RunUntilSaw("OnPassUpdate");
  ASSERT_TRUE(listener_.Saw("OnPassUpdate"));
  ASSERT_EQ(server_.RequestCount("/PatchDownload/b-1"), 1u);

  // Changes the file behind the manager's back; the index still lists the digest of "content b".
  WriteDownload("b", "tampered");
  listener_.calls.clear();
  // With the automatic download off, the test can look at the offer before the repair begins.
  listener_.downloadOnOffer = false;
  Check();
  RunUntilSaw("OnVerifyFail");
  // The client is on set 5, so the server answers that nothing is new, and the offer stems from
  // verification. Its size 1.5 covers "b" alone. OnVerifyFail comes last, so waiting for it
  // catches all three calls.
  EXPECT_EQ(listener_.calls, (std::vector<std::string>{
                                 "OnVerifyStart", "OnFindPatchUpdate(patch notice, 1.5)", "OnVerifyFail"}));

  listener_.calls.clear();
  // Takes up the offer that verification made; no new Check is needed.
  UpdateManager::Ins().GotoPatchUpdate();
  RunUntilSaw("OnPassUpdate");
  EXPECT_TRUE(listener_.Saw("OnPassUpdate"));
  EXPECT_EQ(support::ReadFile(DownloadDir() / "b"), "content b");
  EXPECT_EQ(server_.RequestCount("/PatchDownload/b-1"), 2u);
  EXPECT_EQ(server_.RequestCount("/PatchDownload/a-1"), 1u);
}

// A file name of the server must name a file inside the download directory.
TEST_F(UpdateManagerDownloadTest, UnsafeFileNamesAreRefusedAndNothingLeavesTheDirectory) {
  // The target of "../victim", one level above the download directory. The temporary stream closes
  // at the end of the statement, so the text is on disk before the loop starts.
  std::ofstream(temp_ / "data" / "victim") << "keep me";
  // The name with backslashes is escaped once for C++ and once for JSON, so the manager receives a
  // single backslash.
  const std::vector<std::string> names = {"../victim",     "..",         "sub/file", "a\\\\b",
                                          "/tmp/abs-evil", ".patchIndex"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Installing and deleting are both tried, since a deletion could reach outside the directory
    // just as a write could.
    for (const bool deletion : {false, true}) {
      listener_.calls.clear();
      // "fine" comes first and is installed before the refused name stops the chain. The set is
      // never completed, so the client stays below 5 and is offered it again in each round.
      ServePatchSet({{"fine", 1, "fine"}, {name, 1, deletion ? "" : "evil"}}, 5);
      listener_.downloadOnOffer = true;
      Check();
      RunUntilSaw("OnPatchDownloadFinish");
      ASSERT_FALSE(listener_.calls.empty());
      EXPECT_EQ(listener_.calls.back().rfind("OnPatchDownloadFail(refused patch file name", 0), 0u)
          << listener_.calls.back();
      EXPECT_FALSE(listener_.Saw("OnPatchDownloadFinish"));
      EXPECT_EQ(support::ReadFile(temp_ / "data" / "victim"), "keep me");
      EXPECT_FALSE(std::filesystem::exists("/tmp/abs-evil"));
      EXPECT_FALSE(std::filesystem::exists(temp_ / "data" / "Update" / "sub"));
      EXPECT_EQ(IndexText().find(name == "a\\\\b"        ? "a\\\\\\\\b"
                                 : name == ".patchIndex" ? "\".patchIndex\""
                                                         : name),
                std::string::npos);
      // The index is still the manager's own: "fine" is listed in it.
      EXPECT_NE(IndexText().find("\"fine\""), std::string::npos);
    }
  }
  // No refused name was ever asked for.
  for (const auto& request : server_.requests()) {
    // The log covers all twelve rounds, six names each tried as a download and as a deletion.
    EXPECT_TRUE(request.path == "/check" || request.path == "/PatchDownload/fine-1") << request.path;
  }
}

// Two dots inside a name are no path component: such a file is installed like any other.
TEST_F(UpdateManagerDownloadTest, NameWithTwoDotsInsideIsInstalled) {
  // A filter that rejected any name containing ".." would refuse both of these; "..z" also covers
  // the dots at the start.
  ServePatchSet({{"x..y", 1, "dots"}, {"..z", 2, "leading dots"}});
  listener_.downloadOnOffer = true;
  Check();
  RunUntilSaw("OnPassUpdate");
  EXPECT_TRUE(listener_.Saw("OnPassUpdate")) << listener_.calls.back();
  EXPECT_EQ(support::ReadFile(DownloadDir() / "x..y"), "dots");
  EXPECT_EQ(support::ReadFile(DownloadDir() / "..z"), "leading dots");
  EXPECT_EQ(DownloadNames(), (std::vector<std::string>{"..z", ".patchIndex", "x..y"}));
}

TEST_F(UpdateManagerDownloadTest, ManagerDestroyedDuringADownloadIgnoresTheAnswer) {
  ServePatchSet({{"slow", 1, "late"}});
  server_.Get("/PatchDownload/slow-1", server_.Delayed(300ms, support::LocalHttpServer::Reply(200, "late")));
  listener_.downloadOnOffer = true;
  Check();
  // Waits until the request is at the server, so the manager is destroyed while the answer is
  // still pending.
  RunUntil([&] { return server_.RequestCount("/PatchDownload/slow-1") == 1; });
  engine::GameObject::DestroyImmediate(&UpdateManager::Ins().gameObject());
  // Longer than the 300 ms delay, so the answer arrives while frames are still running and the
  // manager is gone.
  RunFor(500ms);
  EXPECT_FALSE(std::filesystem::exists(DownloadDir() / "slow"));
  EXPECT_FALSE(listener_.Saw("OnPatchDownloadFinish"));
}

}  // namespace
