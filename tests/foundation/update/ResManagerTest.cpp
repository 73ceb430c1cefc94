#include "foundation/update/ResManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/DataDirectory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/update/Bundle.h"
#include "foundation/update/UResources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Update {
namespace {

std::string Template(const std::string& childName) {
  return R"({"name": "Item", "children": [{"name": ")" + childName + R"("}]})";
}

void WriteFile(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string_view Text(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A fresh engine with its data directory and packaged content in temporary directories. Files are
// put in place before the first UResources call, which creates the loader and scans downloads.
class ResManagerTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    savedContent_ = engine::Resources::ContentDirectory();
    engine::Resources::Clear();
    engine::TemplateLoader::Install();
    engine::Resources::SetContentDirectory(content_.Path());
    engine::DataDirectory::Set(data_.Path());
    WriteFile(content_ / "Widget/Item.json", Template("Packaged"));
  }
  void TearDown() override {
    EngineFixture::TearDown();  // destroys the loader with the persistent scene
    engine::Resources::Clear();
    engine::Resources::SetContentDirectory(savedContent_);
  }

  std::filesystem::path Download(const std::string& name) const { return data_ / "Update" / name; }
  void WriteBundle(const std::string& name, const Bundle& bundle) const {
    WriteFile(Download(name), Text(bundle.Write()));
  }
  static Bundle ItemBundle(const std::string& child) {
    Bundle bundle;
    bundle.Add(BundleEntryKind::Template, "Item", Template(child));
    return bundle;
  }
  static std::string FirstChild(engine::GameObject* root) {
    return root != nullptr && root->childCount() > 0 ? root->child(0)->name() : "<none>";
  }

  support::TempDir content_{"res-content"};
  support::TempDir data_{"res-data"};
  std::filesystem::path savedContent_;
};

TEST_F(ResManagerTest, IsOnePersistentObjectScanningTheDownloadDirectory) {
  WriteFile(Download("a_!_b"), "x");
  ResManager& manager = ResManager::Ins();
  EXPECT_EQ(&manager, &ResManager::Ins());
  EXPECT_EQ(manager.gameObject().name(), "ResManager(AUTO)");
  EXPECT_EQ(manager.FullDownloadDir(), data_.Path() / "Update/");
  EXPECT_EQ(UResources::ReqFile("a_!_b"), Download("a_!_b"));
  EXPECT_FALSE(UResources::ReqFile("missing"));

  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Next");
  EXPECT_EQ(&manager, &ResManager::Ins());  // survived the scene load

  WriteFile(Download("later"), "y");
  EXPECT_FALSE(UResources::ReqFile("later"));
  manager.ReadDownloadDir();
  EXPECT_TRUE(UResources::ReqFile("later"));
}

TEST_F(ResManagerTest, CreatesAMissingDownloadDirectory) {
  ResManager::Ins();
  EXPECT_TRUE(std::filesystem::is_directory(data_ / "Update"));
}

TEST_F(ResManagerTest, PackagedTemplateWithoutDownload) {
  EXPECT_EQ(FirstChild(UResources::Load<engine::GameObject>("Widget/Item")), "Packaged");
  EXPECT_TRUE(ResManager::Ins().CachedObjects().empty());  // packaged ones are the engine's to keep
}

TEST_F(ResManagerTest, DownloadedBundleIsPreferredAndCachedUntilAfterTheNextSceneLoad) {
  WriteBundle("Widget_!_Item", ItemBundle("Downloaded"));
  engine::GameObject* first = UResources::Load<engine::GameObject>("Widget/Item");
  EXPECT_EQ(FirstChild(first), "Downloaded");
  EXPECT_EQ(UResources::Load<engine::GameObject>("Widget/Item"), first);

  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Next");
  EXPECT_EQ(UResources::Load<engine::GameObject>("Widget/Item"), first);  // flushed a frame later
  Tick(2);
  EXPECT_TRUE(ResManager::Ins().CachedObjects().empty());
  engine::GameObject* again = UResources::Load<engine::GameObject>("Widget/Item");
  EXPECT_NE(again, first);
  EXPECT_EQ(FirstChild(again), "Downloaded");
  EXPECT_EQ(first->name(), "Item");  // a flushed template stays valid for those who kept it
}

TEST_F(ResManagerTest, BundleWithoutTheAssetOrUnreadableGivesNothing) {
  engine::LogCapture log;
  Bundle other;
  other.Add(BundleEntryKind::Template, "Other", Template("X"));
  other.Add(BundleEntryKind::Text, "Item", "a text, not a template");
  WriteBundle("Widget_!_Item", other);
  WriteFile(Download("UI_!_Broken"), "BCBN\x01");
  EXPECT_EQ(UResources::Load("Widget/Item"), nullptr);
  EXPECT_EQ(UResources::Load("UI/Broken"), nullptr);
  EXPECT_FALSE(log.Errors().empty());
}

TEST_F(ResManagerTest, TextAssetsFromBundleOrPackage) {
  WriteFile(content_ / "en/ScriptText.txt", "packaged en");
  WriteFile(content_ / "zh/ScriptText.txt", "packaged zh");
  Bundle zh;
  zh.Add(BundleEntryKind::Text, "ScriptText", "downloaded zh");
  WriteBundle("zh_!_ScriptText", zh);
  const AssetPtr en = UResources::Load("en/ScriptText", AssetType::Text);
  const AssetPtr downloaded = UResources::Load("zh/ScriptText", AssetType::Text);
  ASSERT_TRUE(en && downloaded);
  EXPECT_EQ(en->data, "packaged en");
  EXPECT_EQ(downloaded->data, "downloaded zh");
  EXPECT_EQ(UResources::Load("zh/ScriptText", AssetType::Template), nullptr);
}

TEST_F(ResManagerTest, ResourcePathsLeavingTheContentAreRefused) {
  engine::LogCapture log;
  WriteFile(content_.Path().parent_path() / "outside.txt", "secret");
  for (const char* path :
       {"../outside", "/etc/passwd", "Widget/../../outside", "Widget\\Item", "Widget//Item", ""}) {
    EXPECT_EQ(UResources::Load(path, AssetType::Text), nullptr) << path;
  }
  std::filesystem::remove(content_.Path().parent_path() / "outside.txt");
}

TEST_F(ResManagerTest, LoadAsyncServesEachPathsQueueInCallOrderFromTheFrameLoop) {
  WriteBundle("Widget_!_Item", ItemBundle("Downloaded"));
  std::vector<std::string> calls;
  std::vector<AssetPtr> assets;
  auto record = [&](std::string tag) {
    return [&, tag](AssetPtr asset) {
      calls.push_back(tag);
      assets.push_back(asset);
    };
  };
  UResources::LoadAsync("Widget/Item", AssetType::Template, record("item1"));
  UResources::LoadAsync("Missing/Thing", AssetType::Template, record("missing"));
  UResources::LoadAsync("Widget/Item", AssetType::Template, record("item2"));
  EXPECT_TRUE(calls.empty());
  Tick();
  ASSERT_EQ(calls, (std::vector<std::string>{"item1", "item2", "missing"}));
  EXPECT_EQ(assets[0], assets[1]);
  EXPECT_EQ(FirstChild(assets[0]->templateRoot), "Downloaded");
  EXPECT_EQ(assets[2], nullptr);

  UResources::LoadAsync("Widget/Item", AssetType::Template, record("cached"));
  ASSERT_EQ(calls.size(), 4u);  // a cached asset is handed over at once
  EXPECT_EQ(assets[3], assets[0]);
}

TEST_F(ResManagerTest, StreamingAssetPrefersTheDownloadedFileNamedWithoutExtension) {
  WriteFile(content_ / "StreamingAssets/Config.json", "packaged");
  WriteFile(content_ / "StreamingAssets/language.txt", "en");
  WriteFile(Download("Config"), "downloaded");
  EXPECT_EQ(UResources::LoadStreamingAsset("Config.json").text, "downloaded");
  EXPECT_EQ(ResManager::Ins().GetUpdatedStreamingAssetPath("Config.json"),
            "file://" + Download("Config").string());
  const AssetRead language = UResources::LoadStreamingAsset("language.txt");
  EXPECT_TRUE(language.ok());
  EXPECT_EQ(language.text, "en");
  EXPECT_FALSE(UResources::LoadStreamingAsset("missing.txt").error.empty());
  EXPECT_FALSE(UResources::LoadStreamingAsset("../Widget/Item.json").error.empty());

  std::vector<std::string> texts;
  UResources::LoadStreamingAssetAsync("Config.json",
                                      [&](const AssetRead& read) { texts.push_back(read.text); });
  UResources::LoadStreamingAssetAsync("nope.txt",
                                      [&](const AssetRead& read) { texts.push_back(read.error); });
  EXPECT_TRUE(texts.empty());
  Tick();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "downloaded");
  EXPECT_FALSE(texts[1].empty());
}

TEST(UrlHashTest, IsThirtyTwoBitFnv1a) {
  // Published FNV-1a test values, read as signed 32-bit numbers.
  EXPECT_EQ(ResManager::UrlHash(""), static_cast<int32_t>(0x811c9dc5u));
  EXPECT_EQ(ResManager::UrlHash("a"), static_cast<int32_t>(0xe40c292cu));
  EXPECT_EQ(ResManager::UrlHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
  EXPECT_EQ(ResManager::CachedAssetPath("/d/ADImages/7", "a"),
            std::filesystem::path("/d/ADImages/7-468965076"));
}

TEST_F(ResManagerTest, UrlCacheRoundTrip) {
  support::LocalHttpServer server;
  server.Get("/pic.png", support::LocalHttpServer::Reply(200, std::string("PNG\0data", 8), "image/png"));
  const std::string url = server.Url("/pic.png");
  const std::string dir = (data_ / "ADImages/ad1").string();
  const auto local = *ResManager::CachedAssetPath(dir, url);

  const AssetRead remote = UResources::LoadAsset(dir, url);
  ASSERT_TRUE(remote.ok()) << remote.error;
  EXPECT_EQ(remote.text, std::string("PNG\0data", 8));
  ASSERT_TRUE(UResources::SaveAsset(dir, url, remote));
  EXPECT_EQ(ReadFile(local), remote.text);

  // A second save leaves the first file alone.
  EXPECT_TRUE(UResources::SaveAsset(dir, url, AssetRead{url, "other", {}}));
  EXPECT_EQ(ReadFile(local), remote.text);

  server.Stop();  // from now on only the cached file can answer
  EXPECT_EQ(UResources::LoadAsset(dir, url).text, remote.text);
  std::string asyncText;
  UResources::LoadAssetAsync(dir, url, [&](const AssetRead& read) { asyncText = read.text; });
  EXPECT_TRUE(asyncText.empty());
  Tick();
  EXPECT_EQ(asyncText, remote.text);

  EXPECT_TRUE(UResources::RemoveAsset(dir, url));
  EXPECT_FALSE(std::filesystem::exists(local));
  EXPECT_FALSE(UResources::LoadAsset(dir, url).ok());  // gone locally, server stopped
}

TEST_F(ResManagerTest, UrlCacheRefusesDirectoriesThatEscape) {
  engine::LogCapture log;
  const std::string url = "http://127.0.0.1:9/x.png";
  const AssetRead read{url, "data", {}};
  for (const std::string& dir : {(data_ / "ADImages/../../evil").string(), (data_ / "ADImages/..").string(),
                                 (data_ / "ADImages\\..\\x").string()}) {
    EXPECT_FALSE(ResManager::CachedAssetPath(dir, url)) << dir;
    EXPECT_FALSE(UResources::SaveAsset(dir, url, read)) << dir;
    EXPECT_FALSE(UResources::RemoveAsset(dir, url)) << dir;
    EXPECT_FALSE(UResources::LoadAsset(dir, url).ok()) << dir;
  }
  EXPECT_FALSE(std::filesystem::exists(data_.Path().parent_path() / "evil"));
}

}  // namespace
}  // namespace PelPlugin::Update
