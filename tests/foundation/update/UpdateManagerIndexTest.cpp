/*
 * Checks the patch index and the main package index as plain values, with no update run and no
 * request to a server. Indexes are parsed from short JSON texts or built entry by entry, then
 * compared, merged, written out or verified. The fixture supplies what they lean on: settings with
 * a DES key and placeholder host, and a temporary data directory whose Update folder holds the
 * index file and the patch files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json/JObject.h"
#include "foundation/update/MainPakIndex.h"
#include "foundation/update/PatchFileName.h"
#include "foundation/update/PatchIndex.h"
#include "tests/foundation/update/UpdateManagerFixture.h"

namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Update::MainPakIndex;
using PelPlugin::Update::Patch;
using PelPlugin::Update::PatchIndex;
using PelPlugin::Update::PatchMap;
using PelPlugin::Update::UpdateManager;

// The parse result is dereferenced unchecked, so pass well-formed JSON only. versionCode becomes
// the index's Version when the text has none.
PatchIndex IndexFrom(const std::string& json, int versionCode = 12) {
  return PatchIndex(versionCode, *JObject::Parse(json));
}

// Keeps the map's own iteration order and does not sort, so every comparison with a vector also
// pins the order of the entries.
std::vector<std::string> Names(const PatchMap& patches) {
  std::vector<std::string> names;
  for (const auto& [name, patch] : patches) names.push_back(name);
  return names;
}

class UpdateManagerIndexTest : public support::UpdateManagerFixture {};

TEST_F(UpdateManagerIndexTest, EmptyIndexesPointAtTheBuildsPlaceholderHost) {
  const PatchIndex patches;
  EXPECT_EQ(patches.Version, -1);
  EXPECT_EQ(patches.PatchVersion, 0);
  // The host comes from the fixture's settings and already ends in a slash; the path is appended
  // with its {0} and {1} still unfilled.
  EXPECT_EQ(patches.PatchBaseURL, "http://127.0.0.1:9/PatchDownload/{0}-{1}");
  EXPECT_EQ(patches.PatchInfo, "默认补丁包更新公告");
  EXPECT_TRUE(patches.Patches.empty());
  const MainPakIndex main;
  EXPECT_EQ(main.Version, 10000);
  EXPECT_EQ(main.URL, "http://127.0.0.1:9/MainDownload/110.apk");
  EXPECT_EQ(main.Info, "默认整包更新公告");
}

TEST_F(UpdateManagerIndexTest, IndexFromJsonTakesDefaultsAndSumsOnlyFilesToFetch) {
  // "gone" has no MD5 and "odd" is not even an object, yet both stay in the map and count as
  // deletions.
  const PatchIndex index = IndexFrom(R"({"PatchVersion":4,"Info":"new","URL":"http://h/{0}-{1}",
      "Patches":{"a":{"Version":2,"Size":2.5,"MD5":"x"},"gone":{"Version":1,"Size":4},"odd":7}})");
  EXPECT_EQ(index.Version, 12);  // missing: the version code
  EXPECT_EQ(index.PatchVersion, 4);
  EXPECT_EQ(index.PatchInfo, "new");
  EXPECT_EQ(index.PatchBaseURL, "http://h/{0}-{1}");
  EXPECT_EQ(Names(index.Patches), (std::vector<std::string>{"a", "gone", "odd"}));
  EXPECT_EQ(index.Patches.Find("a")->Version, 2);
  EXPECT_TRUE(index.Patches.Find("gone")->NeedDelete());
  EXPECT_TRUE(index.Patches.Find("odd")->NeedDelete());
  EXPECT_EQ(index.Patches.Find("odd")->Version, 0);
  // Only "a" counts: the 4 of "gone" is left out, or the sum would be 6.5.
  EXPECT_FLOAT_EQ(index.TotalPatchSize, 2.5f);

  // Parsing an empty object is not the same as default construction: the notice and base address
  // stay unset here instead of taking the default texts.
  const PatchIndex bare = IndexFrom("{}");
  EXPECT_EQ(bare.PatchInfo, std::nullopt);
  EXPECT_EQ(bare.PatchBaseURL, std::nullopt);
  EXPECT_EQ(bare.PatchVersion, 0);
}

TEST_F(UpdateManagerIndexTest, PatchAddressFillsNameAndVersion) {
  const PatchIndex index = IndexFrom(R"({"URL":"http://h/PatchDownload/{0}-{1}"})");
  EXPECT_EQ(index.PatchUrl("ui_!_Main", Patch{3, 1, "d"}), "http://h/PatchDownload/ui_!_Main-3");
  // A placeholder inside the name must survive. Filling {0} and then {1} over the whole result
  // would turn this into x2-2.
  EXPECT_EQ(index.PatchUrl("x{1}", Patch{2, 1, "d"}), "http://h/PatchDownload/x{1}-2");
}

TEST_F(UpdateManagerIndexTest, FilterTakesNewDeletedAndNewerFiles) {
  const PatchIndex local = IndexFrom(R"({"Patches":{"a":{"Version":1,"MD5":"x"}}})");
  struct Case {
    std::string server;
    std::vector<std::string> taken;
  };
  // Against local "a" at version 1: a higher version, an unknown name and an entry without a
  // digest are taken, even "c", which is not held locally. At an equal version a different digest
  // changes nothing, and a lower version is ignored unless its empty digest asks for deletion, as
  // in the last case.
  const std::vector<Case> cases = {
      {R"({"a":{"Version":2,"MD5":"y"},"b":{"Version":1,"MD5":"z"},"c":{"Version":1}})", {"a", "b", "c"}},
      {R"({"a":{"Version":1,"MD5":"y"},"b":{"Version":1,"MD5":"z"}})", {"b"}},
      {R"({"a":{"Version":0,"MD5":"y"}})", {}},
      {R"({"a":{"Version":0,"MD5":""}})", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    const PatchIndex server = IndexFrom(R"({"Patches":)" + c.server + "}");
    EXPECT_EQ(Names(PatchIndex::FilterUpdatePatch(local, server)), c.taken);
  }
}

TEST_F(UpdateManagerIndexTest, UpdatePatchReplacesInPlaceAndKeepsDeletions) {
  PatchIndex index = IndexFrom(R"({"Patches":{"a":{"Version":1,"MD5":"x"},"b":{"Version":1,"MD5":"y"}}})");
  // The empty digest turns "a" into a deletion. It keeps its first place and stays listed;
  // removing and appending it would give b, a, c.
  index.UpdatePatch("a", Patch{2, 1, ""});
  index.UpdatePatch("c", Patch{1, 1, "z"});
  EXPECT_EQ(Names(index.Patches), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(index.Patches.Find("a")->NeedDelete());
  EXPECT_EQ(index.Patches.Find("a")->Version, 2);
}

TEST_F(UpdateManagerIndexTest, IndexFileIsTheDesTextOfTheCompactJson) {
  PatchIndex index = IndexFrom(R"({"Version":12,"PatchVersion":3,"URL":"http://h/{0}","Info":"i",
      "Patches":{"ui_!_Main":{"Version":1,"Size":2.5,"MD5":"ab"},"gone":{"Version":2}}})");
  ASSERT_TRUE(index.WriteToFile());
  // The address is read from "URL" but stored as "PatchBaseURL", the notice is not stored, and
  // fields missing from "gone" are written with their defaults.
  EXPECT_EQ(IndexText(),
            R"({"Version":12,"PatchVersion":3,"PatchBaseURL":"http://h/{0}","Patches":{"ui_!_Main":)"
            R"({"Version":1,"Size":2.5,"MD5":"ab"},"gone":{"Version":2,"Size":0.0,"MD5":""}}})");
  // An unset address is written as an explicit null, so the key stays in the file.
  index.PatchBaseURL.reset();
  ASSERT_TRUE(index.WriteToFile());
  EXPECT_NE(IndexText().find(R"("PatchBaseURL":null)"), std::string::npos);
}

TEST_F(UpdateManagerIndexTest, VerificationComparesDigestsIgnoringCaseAndFlagsLeftoverDeletions) {
  WriteDownload("good", "good content");
  WriteDownload("upper", "upper content");
  WriteDownload("bad", "corrupted");
  WriteDownload("leftover", "should be gone");
  Rescan();
  PatchIndex index;
  index.UpdatePatch("good", Patch{1, 1, Md5("good content")});
  std::string upper = Md5("upper content");
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  index.UpdatePatch("upper", Patch{1, 1, upper});
  index.UpdatePatch("bad", Patch{1, 1, Md5("original")});
  index.UpdatePatch("missing", Patch{1, 1, Md5("x")});
  index.UpdatePatch("leftover", Patch{1, 1, ""});
  index.UpdatePatch("deleted", Patch{1, 1, ""});
  // The result follows the order of insertion. "missing" fails for want of a file, "leftover"
  // because its file still exists, while "deleted" passes since nothing is there.
  EXPECT_EQ(Names(index.VerifyPatches()), (std::vector<std::string>{"bad", "missing", "leftover"}));
}

TEST_F(UpdateManagerIndexTest, OnlyPlainFileNamesOtherThanTheManagersOwnAreSafe) {
  // Dots are refused only when they make up the whole name as "." or "..", and ".patchIndex2"
  // shows that the index file's name must match in full to be refused.
  for (const char* safe : {"ui_!_Main", "Config", "a.b", "x..y", "..x", "x..", ".hidden", ".patchIndex2"}) {
    EXPECT_TRUE(PelPlugin::Update::IsSafePatchFileName(safe)) << safe;
  }
  // The last entry needs its explicit length: built from the literal alone, the string would end
  // at the NUL and become the acceptable name "a".
  const std::vector<std::string> unsafeNames = {"",
                                                ".",
                                                "..",
                                                "../evil",
                                                "a/b",
                                                "/etc/passwd",
                                                "a\\b",
                                                "..\\x",
                                                ".patchIndex",
                                                ".partial-Config-1-0",
                                                std::string("a\0b", 3)};
  for (const std::string& unsafe : unsafeNames) {
    EXPECT_FALSE(PelPlugin::Update::IsSafePatchFileName(unsafe)) << unsafe;
  }
}

}  // namespace
