/*
 * Tests where LResources looks for a resource: first in the current language's folder, then in the
 * common one. Four combinations of existing copies are written for text assets, templates, atlases
 * and streaming assets, and the content of each copy names the folder it came from. Small helpers
 * reduce the different results to "zh", "common" or "", so one expected string serves them all.
 * Other tests cover loading without a language, the asynchronous forms and the sharing of an
 * atlas.
 */
#include "foundation/localization/LResources.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "foundation/localization/Atlas.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace PelPlugin::Localization {
namespace {

// Which copies of a resource exist, and which one a load must find.
struct Copies {
  bool language;
  bool common;
  const char* expected;  // "zh", "common" or "" (nothing)
};
constexpr Copies kCopies[] = {
    {true, true, "zh"},
    {true, false, "zh"},
    {false, true, "common"},
    {false, false, ""},
};

class LResourcesTest : public l10n_test::LocalizationFixture {
 protected:
  // Puts the copies of one resource in place: `file` is given the folder prefix for the language
  // copy, after `folder` ("Atlas/zh/UI.json").
  void Place(const Copies& copies, const std::string& folder, const std::string& file,
             const std::function<std::string(const std::string&)>& content) {
    // The language folder sits inside the folder of the resource kind: "Atlas/" and "Sheet0.json"
    // give Atlas/zh/Sheet0.json and Atlas/Sheet0.json.
    if (copies.language) Write(folder + "zh/" + file, content("zh"));
    if (copies.common) Write(folder + file, content("common"));
  }
  static std::string TemplateNamed(const std::string& child) {
    return R"({"name": "Box", "children": [{"name": ")" + child + R"("}]})";
  }
  static std::string AtlasWith(const std::string& sprite) {
    return R"({"texture": "UI.png", "sprites": [{"name": ")" + sprite +
           R"(", "x": 0, "y": 0, "w": 4, "h": 4}]})";
  }
  // The root is called Box in both copies, so the first child's name tells them apart.
  static std::string ChildName(engine::GameObject* root) {
    return root != nullptr && root->childCount() > 0 ? root->child(0)->name() : "";
  }
  static std::string Text(const LResources::AssetPtr& asset) { return asset ? asset->data : ""; }
  // Tells which copy was wrapped by probing for its sprite. An atlas with neither sprite gives
  // "?", so that it cannot pass for a missing one, which gives "".
  static std::string SpriteIn(const std::shared_ptr<Atlas>& atlas) {
    if (atlas == nullptr) return "";
    for (const char* name : {"zh", "common"}) {
      if (atlas->GetSprite(name)) return name;
    }
    return "?";
  }
};

TEST_F(LResourcesTest, EveryKindTriesTheLanguageFolderFirst) {
  Localization::Init(LanguageEnum::zh);
  int n = 0;
  for (const Copies& copies : kCopies) {
    // Each combination has its own file names, so copies left by an earlier round cannot answer
    // for it: T0 has both copies, T3 has none.
    const std::string id = std::to_string(n++);
    Place(copies, "", "T" + id + ".json", [](const std::string& s) { return s; });
    Place(copies, "", "UI/Box" + id + ".json", TemplateNamed);
    Place(copies, "Atlas/", "Sheet" + id + ".json", AtlasWith);
    Place(copies, "StreamingAssets/", "f" + id + ".txt", [](const std::string& s) { return s; });

    EXPECT_EQ(Text(LResources::Load("T" + id, LResources::AssetType::Text)), copies.expected) << id;
    EXPECT_EQ(ChildName(LResources::Load<engine::GameObject>("UI/Box" + id)), copies.expected) << id;
    // Loading without a type must still find the template and hand it over as templateRoot.
    const LResources::AssetPtr untyped = LResources::Load("UI/Box" + id);  // a template
    EXPECT_EQ(ChildName(untyped ? untyped->templateRoot : nullptr), copies.expected) << id;
    EXPECT_EQ(SpriteIn(LResources::Load<Atlas>("Sheet" + id)), copies.expected) << id;
    const LResources::AssetRead read = LResources::LoadStreamingAsset("f" + id + ".txt");
    EXPECT_EQ(read.ok() ? read.text : "", copies.expected) << id;
    // A file with no copy must be reported as a failure, not as a successful read of empty text.
    EXPECT_EQ(read.ok(), *copies.expected != '\0') << id;
  }
}

TEST_F(LResourcesTest, WithoutALanguageOnlyTheCommonFolderIsUsed) {
  Write("zh/T.json", "zh");
  // This folder carries the name of the value that means no language. That value's path prefix is
  // empty, so the folder must not be searched.
  Write("unkonwn/T.json", "unkonwn");
  EXPECT_EQ(LResources::Load("T", LResources::AssetType::Text), nullptr);
  // The same name was just looked up without success; the earlier miss must not hide the new file.
  Write("T.json", "common");
  EXPECT_EQ(Text(LResources::Load("T", LResources::AssetType::Text)), "common");
}

TEST_F(LResourcesTest, AsynchronousFormsFinishOnceWithTheRightCopy) {
  Localization::Init(LanguageEnum::zh);
  int n = 0;
  for (const Copies& copies : kCopies) {
    const std::string id = std::to_string(n++);
    Place(copies, "", "A" + id + ".json", [](const std::string& s) { return s; });
    Place(copies, "StreamingAssets/", "a" + id + ".txt", [](const std::string& s) { return s; });

    std::vector<std::string> loads;
    std::vector<std::string> reads;
    // Both callbacks write to vectors of this round, so they have to run within the ticks below.
    LResources::LoadAsync("A" + id, LResources::AssetType::Text,
                          [&](LResources::AssetPtr asset) { loads.push_back(Text(asset)); });
    LResources::LoadStreamingAssetAsync("a" + id + ".txt", [&](const LResources::AssetRead& read) {
      reads.push_back(read.ok() ? read.text : "error");
    });
    Tick(6);
    // Comparing whole vectors also catches a callback that ran twice or not at all. A failed load
    // still calls back once, with a null asset that Text() turns into "".
    EXPECT_EQ(loads, std::vector<std::string>{copies.expected}) << id;
    EXPECT_EQ(reads, std::vector<std::string>{*copies.expected ? copies.expected : "error"}) << id;
  }
}

TEST_F(LResourcesTest, AnAtlasIsWrappedOnce) {
  Write("Atlas/UI.json", AtlasWith("common"));
  std::shared_ptr<Atlas> first = LResources::Load<Atlas>("UI");
  ASSERT_NE(first, nullptr);
  // Compares pointers: the second load must return the very same Atlas while the first is still
  // held.
  EXPECT_EQ(LResources::Load<Atlas>("UI"), first);
  EXPECT_NE(first->GetSprite("common"), nullptr);
  EXPECT_EQ(first->GetSprite("zh"), nullptr);
}

}  // namespace
}  // namespace PelPlugin::Localization
