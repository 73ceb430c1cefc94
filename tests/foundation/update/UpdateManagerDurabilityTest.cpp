#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/json/JObject.h"
#include "foundation/update/UpdateManager.h"
#include "tests/foundation/update/UpdateManagerFixture.h"

namespace {

using PelPlugin::Update::Patch;
using PelPlugin::Update::PatchIndex;
using PelPlugin::Update::UpdateManager;

// What the download directory holds in the installed set 4 and in the offered set 5: file name →
// content, an absent name meaning no file.
using Files = std::map<std::string, std::string>;

// A patch file's content: big enough that writing it takes a while, different per name and set.
std::string Content(const std::string& name, int set, std::size_t size) {
  std::string content = "set " + std::to_string(set) + " of " + name + "\n";
  while (content.size() < size) content += static_cast<char>('a' + (content.size() * 7 + set) % 26);
  return content;
}

class UpdateManagerDurabilityTest : public support::UpdateManagerFixture {
 protected:
  // Installs `files` as patch set 4 of this version code (nothing at all when empty).
  void InstallOldSet(const Files& files) {
    std::filesystem::create_directories(DownloadDir());
    for (const auto& entry : std::filesystem::directory_iterator(DownloadDir()))
      std::filesystem::remove_all(entry);
    if (!files.empty()) {
      std::string patches;
      for (const auto& [name, content] : files) {
        WriteDownload(name, content);
        if (!patches.empty()) patches += ",";
        patches += "\"" + name + "\":{\"Version\":1,\"Size\":1,\"MD5\":\"" + Md5(content) + "\"}";
      }
      PatchIndex index(kVersionCode, *PelPlugin::Data::Json::JObject::Parse(
                                         R"({"PatchVersion":4,"Patches":{)" + patches + "}}"));
      ASSERT_TRUE(index.WriteToFile());
    }
    Rescan();
  }

  // Serves set 5: every name of `files` at version 2 (an empty content is a deletion).
  void ServeNewSet(const Files& files) {
    std::string patches;
    for (const auto& [name, content] : files) {
      if (!patches.empty()) patches += ",";
      patches += "\"" + name + "\":{\"Version\":2,\"Size\":1,\"MD5\":\"" +
                 (content.empty() ? "" : Md5(content)) + "\"}";
      if (!content.empty()) ServeFile(name, 2, content);
    }
    const std::string set =
        R"("PatchVersion":5,"Info":"notice","URL":")" + PatchBaseUrl() + R"(","Patches":{)" + patches + "}";
    Answer([set](const std::string& p) {
      const int type = p.find("\"patchVersion\":5") != std::string::npos ? 0 : 2;
      return std::pair<int, std::string>(200, "{\"P\":{\"Type\":" + std::to_string(type) + "," + set + "}}");
    });
  }

  // Runs a check that downloads what it is offered, until it passes or fails.
  void RunUpdate(support::RecordingUpdateListener& listener) {
    listener.downloadOnOffer = true;
    UpdateManager::Ins().Init(kVersionCode);
    UpdateManager::Ins().CheckUpdate(server_.Url("/check"), nullptr, &listener);
    RunUntil([&] {
      return listener.Saw("OnPassUpdate") || listener.SawStart("OnPatchDownloadFail") ||
             listener.SawStart("OnError");
    });
  }

  // The files on disk, without the index and without temporary files of unfinished writes.
  Files OnDisk() const {
    Files files;
    for (const std::string& name : DownloadNames()) {
      if (name != ".patchIndex" && name.rfind(".partial-", 0) != 0)
        files[name] = support::ReadFile(DownloadDir() / name);
    }
    return files;
  }

  // Every file is whole, in its old or its new form; the index is readable and lists each file as
  // it is on disk, except at most the one being installed when the work stopped (already in its
  // new form, still listed in its old one or not yet at all).
  void ExpectOldOrNewState(const Files& before, const Files& after) {
    std::set<std::string> names;
    for (const auto& [name, content] : before) names.insert(name);
    for (const auto& [name, content] : after) names.insert(name);
    const Files disk = OnDisk();
    for (const auto& [name, content] : disk) {
      EXPECT_TRUE(names.count(name)) << "unexpected file " << name;
    }
    for (const std::string& name : names) {
      const auto old = before.find(name);
      const auto now = disk.find(name);
      const std::string oldContent = old == before.end() ? "<absent>" : old->second;
      const std::string newContent = after.at(name).empty() ? "<absent>" : after.at(name);
      const std::string onDisk = now == disk.end() ? "<absent>" : now->second;
      EXPECT_TRUE(onDisk == oldContent || onDisk == newContent)
          << name << " holds " << onDisk.size() << " bytes that are neither its old nor its new content";
    }

    if (!std::filesystem::exists(DownloadDir() / ".patchIndex")) {
      EXPECT_TRUE(before.empty()) << "the index of the installed set is gone";
      EXPECT_LE(disk.size(), 1u) << "files on disk that no index lists";
      return;
    }
    const std::string text = IndexText();
    PelPlugin::Data::Json::JObjectRef index;
    ASSERT_NO_THROW(index = PelPlugin::Data::Json::JObject::Parse(text)) << text;
    ASSERT_TRUE(index) << text;
    EXPECT_EQ((*index)["Version"]->OptInt(0), kVersionCode) << text;
    int mismatched = 0;
    const auto patches = (*index)["Patches"]->OptObject();
    for (const std::string& name : names) {
      const auto listed = (*patches)[name];
      const auto now = disk.find(name);
      const std::string digest =
          listed->IsObject() ? (*listed->OptObject())["MD5"]->OptString() : "<unlisted>";
      bool agrees;
      if (digest == "<unlisted>") {
        agrees = now == disk.end();
      } else if (digest.empty()) {
        agrees = now == disk.end();
      } else {
        agrees = now != disk.end() && Md5(now->second) == digest;
      }
      if (!agrees) {
        ++mismatched;
        const bool inNewForm =
            after.at(name).empty() ? now == disk.end() : now != disk.end() && now->second == after.at(name);
        EXPECT_TRUE(inNewForm) << name << " disagrees with the index";
      }
    }
    EXPECT_LE(mismatched, 1) << text;
  }

  // Starts the update in a helper process that writes a byte to `reportFd` after each finished
  // file (-1: no reports) and exits 0 when the update passed, 10 when a download failed; with
  // `fileSizeLimit`, no file may grow beyond that many bytes there. The test process has threads
  // of its own (the local server's), so a forked copy of it could inherit a lock one of them held
  // and wait on it forever: the child does nothing but set its limit and start the helper.
  pid_t StartUpdateChild(int reportFd, rlim_t fileSizeLimit = RLIM_INFINITY) {
    const std::string dataDir = (temp_ / "data").string();
    const std::string settings = (temp_ / "settings.json").string();
    const std::string url = server_.Url("/check");
    const std::string versionCode = std::to_string(kVersionCode);
    const std::string fd = std::to_string(reportFd);
    const char* const argv[] = {BOMBCLEAR_UPDATE_CHILD, dataDir.c_str(), settings.c_str(), url.c_str(),
                                versionCode.c_str(),    fd.c_str(),      nullptr};
    const rlimit limit{fileSizeLimit, fileSizeLimit};
    const pid_t child = fork();
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(5);
      execv(argv[0], const_cast<char* const*>(argv));
      _exit(127);
    }
    return child;
  }

  support::RecordingUpdateListener listener_;
};

Files OldSet() {
  Files files;
  for (int i = 0; i < 12; ++i)
    files["kept" + std::to_string(i)] = Content("kept" + std::to_string(i), 4, 40000);
  for (int i = 0; i < 4; ++i)
    files["gone" + std::to_string(i)] = Content("gone" + std::to_string(i), 4, 1000);
  return files;
}

Files NewSet() {
  Files files;
  for (int i = 0; i < 12; ++i)
    files["kept" + std::to_string(i)] = Content("kept" + std::to_string(i), 5, 60000);
  for (int i = 0; i < 4; ++i) files["gone" + std::to_string(i)] = "";
  for (int i = 0; i < 6; ++i)
    files["added" + std::to_string(i)] = Content("added" + std::to_string(i), 5, 30000);
  return files;
}

// A child process runs the update and is killed at a random moment, most often in the middle of
// a step. Whatever moment it was, the disk holds the old or the new form of each file and an index
// that says so; the next start-up keeps every finished file, and the next update completes the set.
TEST_F(UpdateManagerDurabilityTest, KillAtAnyMomentOfTheChainLeavesTheOldOrTheNewState) {
  const Files newSet = NewSet();
  ServeNewSet(newSet);
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  constexpr int kRounds = 24;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every third round is a first install: nothing installed, no index yet.
    const Files before = round % 3 == 0 ? Files() : OldSet();
    InstallOldSet(before);
    const int steps = static_cast<int>(newSet.size());
    const int killAfterSteps = std::uniform_int_distribution<int>(0, steps - 1)(random);
    const int killDelayMicros = std::uniform_int_distribution<int>(0, 3000)(random);

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = StartUpdateChild(report[1]);
    ASSERT_NE(child, -1);
    close(report[1]);
    char step = 0;
    for (int seen = 0; seen < killAfterSteps && read(report[0], &step, 1) == 1; ++seen) {
    }
    usleep(static_cast<useconds_t>(killDelayMicros));
    kill(child, SIGKILL);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the child's update failed with " << WEXITSTATUS(status);

    ExpectOldOrNewState(before, newSet);

    // The next start-up discards nothing that was finished.
    const Files finished = OnDisk();
    Rescan();
    UpdateManager::Ins().Init(kVersionCode);
    EXPECT_EQ(OnDisk(), finished);
    for (const std::string& name : DownloadNames()) EXPECT_NE(name.rfind(".partial-", 0), 0u) << name;

    // The next update brings the rest.
    support::RecordingUpdateListener listener;
    RunUpdate(listener);
    ASSERT_TRUE(listener.Saw("OnPassUpdate")) << listener.calls.back();
    Files expected;
    for (const auto& [name, content] : newSet) {
      if (!content.empty()) expected[name] = content;
    }
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 5);
    if (HasFailure()) break;
  }
}

class UpdateManagerFullDiskTest : public UpdateManagerDurabilityTest {
 protected:
  void TearDown() override {
    if (mounted_) umount2(DownloadDir().c_str(), MNT_DETACH);
    UpdateManagerDurabilityTest::TearDown();
  }

  // A small file system of its own under the download directory, when this process may mount one.
  bool MountSmallDisk(std::size_t kilobytes) {
    std::filesystem::create_directories(DownloadDir());
    const std::string options = "size=" + std::to_string(kilobytes) + "k";
    mounted_ = mount("tmpfs", DownloadDir().c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
  }

  bool mounted_ = false;
};

// A download directory that fills up part way: the update fails with the disk's own error, every
// file that was not replaced keeps its old content, and the index still describes the disk.
TEST_F(UpdateManagerFullDiskTest, FullDiskLeavesTheOldFilesReadableAndListed) {
  const Files before = OldSet();
  const Files newSet = NewSet();
  ServeNewSet(newSet);
  // The old set takes about 500 KB, the new one about 900 KB: the disk fills on the way.
  const bool realDisk = MountSmallDisk(800);
  InstallOldSet(before);

  if (realDisk) {
    RunUpdate(listener_);
  } else {
    // No permission to mount: the same failure from a file size limit, in a child process, where
    // any write beyond 50 KB fails with EFBIG.
    const pid_t child = StartUpdateChild(-1, 50000);
    ASSERT_NE(child, -1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 10) << "the update did not fail";
  }
  if (realDisk) {
    ASSERT_FALSE(listener_.calls.empty());
    EXPECT_EQ(listener_.calls.back().rfind("OnPatchDownloadFail(cannot", 0), 0u) << listener_.calls.back();
    EXPECT_NE(listener_.calls.back().find("No space left on device"), std::string::npos)
        << listener_.calls.back();
  }

  ExpectOldOrNewState(before, newSet);
  // The start-up after it keeps everything.
  const Files afterFailure = OnDisk();
  Rescan();
  UpdateManager::Ins().Init(kVersionCode);
  EXPECT_EQ(OnDisk(), afterFailure);
  EXPECT_EQ(UpdateManager::Ins().PatchVersionCode(), 4);
  EXPECT_TRUE(UpdateManager::Ins().localIndex()->VerifyPatches().size() <= 1u);
}

// A link placed in the download directory under a patch's name is replaced, not written through.
TEST_F(UpdateManagerDurabilityTest, LinkInTheDownloadDirectoryIsReplacedNotFollowed) {
  std::ofstream(temp_ / "data" / "victim") << "keep me";
  InstallOldSet({});
  std::filesystem::create_symlink(temp_ / "data" / "victim", DownloadDir() / "Config");
  std::filesystem::create_symlink(temp_ / "data" / "victim", DownloadDir() / "Widget_!_Item");
  Rescan();
  ServeNewSet({{"Config", "config v2"}, {"Widget_!_Item", ""}});
  RunUpdate(listener_);
  ASSERT_TRUE(listener_.Saw("OnPassUpdate")) << listener_.calls.back();
  EXPECT_EQ(support::ReadFile(temp_ / "data" / "victim"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(DownloadDir() / "Config"));
  EXPECT_EQ(support::ReadFile(DownloadDir() / "Config"), "config v2");
}

}  // namespace
