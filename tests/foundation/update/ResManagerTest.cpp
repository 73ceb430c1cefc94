/*
 * Checks where UResources and the ResManager behind it take content from: a downloaded file first,
 * the packaged one otherwise. Each test lays out files in temporary content and data directories,
 * loads through UResources and looks at which copy answered. Downloads are known from a scan made
 * when the manager is created or by ReadDownloadDir, so a file written later stays unseen until
 * the next scan. Queued asynchronous loads deliver their results from the frame loop, which the
 * tests drive with Tick. The last tests cover the cache of files fetched by URL, using a local
 * HTTP server where an answer is needed.
 */
#include "foundation/update/ResManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/DataDirectory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/json/JObject.h"
#include "foundation/storage/MD5Util.h"
#include "foundation/update/Bundle.h"
#include "foundation/update/PatchIndex.h"
#include "foundation/update/UResources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace PelPlugin::Update {
namespace {

// The child's name is the marker by which a test tells which copy was loaded. It is pasted into
// the JSON without escaping, so it must hold no quotes or backslashes.
std::string Template(const std::string& childName) {
  return R"({"name": "Item", "children": [{"name": ")" + childName + R"("}]})";
}

// An existing file is replaced. Binary mode keeps bundle bytes exactly as they were written.
void WriteFile(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// The view only borrows the bytes, so the vector must outlive it. A temporary passed in lasts just
// to the end of the full expression.
std::string_view Text(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A fresh engine with its data directory and packaged content in temporary directories. Files are
// put in place before the first UResources call, which creates the loader and scans downloads.
class ResManagerTest : public support::EngineFixture {
 protected:
  // The packaged Widget/Item written at the end is there in every test of this fixture, so
  // "Packaged" is the answer whenever no download takes its place.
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

  // The download directory is flat: the resource path Widget/Item is looked up as the file
  // Widget_!_Item, with _!_ in place of the slash.
  std::filesystem::path Download(const std::string& name) const { return data_ / "Update" / name; }
  void WriteBundle(const std::string& name, const Bundle& bundle) const {
    WriteFile(Download(name), Text(bundle.Write()));
  }
  // The entry is named after the last part of the resource path, Item for Widget/Item. Under
  // another name the load would not find it in the bundle.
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
  // The content directory is shared by the whole process, so the earlier one is kept here for
  // TearDown to put back.
  std::filesystem::path savedContent_;
};

TEST_F(ResManagerTest, IsOnePersistentObjectScanningTheDownloadDirectory) {
  // This has to be written before the first Ins call, because creating the manager is what scans
  // the directory.
  WriteFile(Download("a_!_b"), "x");
  ResManager& manager = ResManager::Ins();
  EXPECT_EQ(&manager, &ResManager::Ins());
  EXPECT_EQ(manager.gameObject().name(), "ResManager(AUTO)");
  // The trailing slash counts: as paths, Update and Update/ do not compare equal.
  EXPECT_EQ(manager.FullDownloadDir(), data_.Path() / "Update/");
  EXPECT_EQ(UResources::ReqFile("a_!_b"), Download("a_!_b"));
  EXPECT_FALSE(UResources::ReqFile("missing"));

  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Next");
  EXPECT_EQ(&manager, &ResManager::Ins());  // survived the scene load

  // The manager has scanned already, so the new file is on disk but unknown until ReadDownloadDir
  // runs again.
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
  // The same pointer shows that the second load came from the cache and did not build the template
  // anew.
  EXPECT_EQ(UResources::Load<engine::GameObject>("Widget/Item"), first);

  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Next");
  EXPECT_EQ(UResources::Load<engine::GameObject>("Widget/Item"), first);  // flushed a frame later
  // Loading the scene does not empty the cache by itself; that takes the frames run here.
  Tick(2);
  EXPECT_TRUE(ResManager::Ins().CachedObjects().empty());
  engine::GameObject* again = UResources::Load<engine::GameObject>("Widget/Item");
  // Comparing addresses is meaningful because the first template is still alive, so its address
  // cannot have been reused.
  EXPECT_NE(again, first);
  EXPECT_EQ(FirstChild(again), "Downloaded");
  EXPECT_EQ(first->name(), "Item");  // a flushed template stays valid for those who kept it
}

TEST_F(ResManagerTest, BundleWithoutTheAssetOrUnreadableGivesNothing) {
  engine::LogCapture log;
  Bundle other;
  // This bundle is readable but lacks the asset: one entry has the right kind and the wrong name,
  // the other the right name and the wrong kind. The load then gives null although a packaged
  // Widget/Item exists. Only a bundle that cannot be read falls back to the package, as the next
  // test shows.
  other.Add(BundleEntryKind::Template, "Other", Template("X"));
  other.Add(BundleEntryKind::Text, "Item", "a text, not a template");
  WriteBundle("Widget_!_Item", other);
  // UI/Broken has no packaged copy, so there is nothing to fall back to when the cut header is
  // refused.
  WriteFile(Download("UI_!_Broken"), "BCBN\x01");
  EXPECT_EQ(UResources::Load("Widget/Item"), nullptr);
  EXPECT_EQ(UResources::Load("UI/Broken"), nullptr);
  EXPECT_FALSE(log.Errors().empty());
}

// A download that cannot be read (garbage, an empty file, a bundle whose template is broken) must
// not hide the packaged resource; it is dropped from the downloads, so verification repairs it.
TEST_F(ResManagerTest, UnreadableDownloadedBundleFallsBackToThePackagedResourceAndAwaitsRepair) {
  // The container itself is well formed here and only the template text is broken, so the fault
  // cannot be found from the bundle's layout alone.
  Bundle brokenTemplate;
  brokenTemplate.Add(BundleEntryKind::Template, "Item", "{ not a template");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"garbage", "this is no bundle at all"},
      {"empty file", ""},
      {"truncated header", "BCBN\x01"},
      {"broken template", std::string(Text(brokenTemplate.Write()))},
  };
  for (const auto& [what, content] : cases) {
    SCOPED_TRACE(what);
    WriteFile(Download("Widget_!_Item"), content);
    // Each round needs a new scan, because the failed load of the round before removed the name
    // from the known downloads.
    ResManager::Ins().ReadDownloadDir();
    // The index is built with the digest of the very content just written, so verification has
    // nothing to complain about at first. Whatever it reports later comes from the failed load.
    const PatchIndex installed(12,
                               *Data::Json::JObject::Parse(R"({"Patches":{"Widget_!_Item":{"MD5":")" +
                                                           Security::MD5Util::GetMD5(content) + R"("}}})"));
    ASSERT_TRUE(installed.VerifyPatches().empty());  // the digest matches what was downloaded

    engine::LogCapture log;
    EXPECT_EQ(FirstChild(UResources::Load<engine::GameObject>("Widget/Item")), "Packaged");
    // This has to be an ASSERT, since back() on an empty list would be undefined.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().back().find("Widget_!_Item"), std::string::npos) << log.Errors().back();
    EXPECT_FALSE(UResources::ReqFile("Widget_!_Item"));
    // The same index that was satisfied before the load now lists one patch, which is what gets
    // the file fetched again.
    EXPECT_EQ(installed.VerifyPatches().size(), 1u);
    // Later loads go straight to the packaged resource, without a new error.
    const std::size_t errors = log.Errors().size();
    EXPECT_EQ(FirstChild(UResources::Load<engine::GameObject>("Widget/Item")), "Packaged");
    EXPECT_EQ(log.Errors().size(), errors);
  }
}

// Only regular files of the download directory count: a link could lead a load out of it.
TEST_F(ResManagerTest, SymbolicLinksInTheDownloadDirectoryAreNoDownloads) {
  // The plain file is the control: it proves that the scan ran and that the other names are
  // missing because they were passed over.
  WriteBundle("real", ItemBundle("Real"));
  std::filesystem::path outside = data_ / "outside-bundle";
  WriteFile(outside, Text(ItemBundle("Outside").Write()));
  std::filesystem::create_symlink(outside, Download("Widget_!_Item"));
  std::filesystem::create_directories(Download("subdir"));
  // This one is a regular file and is still left out, so a half-written download is not taken for
  // a finished one.
  WriteFile(Download(".partial-real-1-0"), "half written");
  ResManager::Ins().ReadDownloadDir();
  std::vector<std::string> names;
  for (const auto& [name, path] : ResManager::Ins().DownloadedFiles()) names.push_back(name);
  EXPECT_EQ(names, std::vector<std::string>{"real"});
  EXPECT_EQ(FirstChild(UResources::Load<engine::GameObject>("Widget/Item")), "Packaged");
}

TEST_F(ResManagerTest, DownloadDirectoryThatIsALinkIsNotUsed) {
  support::TempDir elsewhere{"res-elsewhere"};
  // The bundle behind the link is a good one under the right name, so only the link can be the
  // reason that it is not used.
  WriteFile(elsewhere / "Widget_!_Item", Text(ItemBundle("Elsewhere").Write()));
  std::filesystem::create_symlink(elsewhere.Path(), data_ / "Update");
  engine::LogCapture log;
  ResManager::Ins();
  EXPECT_TRUE(ResManager::Ins().DownloadedFiles().empty());
  EXPECT_FALSE(log.Errors().empty());
  EXPECT_EQ(FirstChild(UResources::Load<engine::GameObject>("Widget/Item")), "Packaged");
}

TEST_F(ResManagerTest, TextAssetsFromBundleOrPackage) {
  // English exists only in the package and Chinese in both places, so the two loads below show the
  // fallback and the preference side by side.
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
  // The text loaded just before under the same path must not be handed out when a template is
  // asked for.
  EXPECT_EQ(UResources::Load("zh/ScriptText", AssetType::Template), nullptr);
}

TEST_F(ResManagerTest, ResourcePathsLeavingTheContentAreRefused) {
  engine::LogCapture log;
  // The file really exists beside the content directory, so ../outside would find it if the path
  // were followed. A null result therefore means refusal and not a missing file.
  WriteFile(content_.Path().parent_path() / "outside.txt", "secret");
  for (const char* path :
       {"../outside", "/etc/passwd", "Widget/../../outside", "Widget\\Item", "Widget//Item", ""}) {
    EXPECT_EQ(UResources::Load(path, AssetType::Text), nullptr) << path;
  }
  // It lies outside the fixture's own directories, so the test removes it itself.
  std::filesystem::remove(content_.Path().parent_path() / "outside.txt");
}

TEST_F(ResManagerTest, LoadAsyncServesEachPathsQueueInCallOrderFromTheFrameLoop) {
  WriteBundle("Widget_!_Item", ItemBundle("Downloaded"));
  std::vector<std::string> calls;
  std::vector<AssetPtr> assets;
  // The tag is captured by copy because the parameter is gone once record returns, while the two
  // lists are captured by reference and outlive the callbacks.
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
  // Requests are grouped by path: item2 was asked for last but is served with item1, ahead of the
  // missing asset that was requested between them.
  ASSERT_EQ(calls, (std::vector<std::string>{"item1", "item2", "missing"}));
  // Both requests for one path receive the same asset object.
  EXPECT_EQ(assets[0], assets[1]);
  EXPECT_EQ(FirstChild(assets[0]->templateRoot), "Downloaded");
  EXPECT_EQ(assets[2], nullptr);

  // A callback can thus run before LoadAsync returns, so callers must be ready for it on either
  // side of the call.
  UResources::LoadAsync("Widget/Item", AssetType::Template, record("cached"));
  ASSERT_EQ(calls.size(), 4u);  // a cached asset is handed over at once
  EXPECT_EQ(assets[3], assets[0]);
}

TEST_F(ResManagerTest, StreamingAssetPrefersTheDownloadedFileNamedWithoutExtension) {
  WriteFile(content_ / "StreamingAssets/Config.json", "packaged");
  WriteFile(content_ / "StreamingAssets/language.txt", "en");
  // The download for Config.json is stored as plain Config, without the extension.
  WriteFile(Download("Config"), "downloaded");
  EXPECT_EQ(UResources::LoadStreamingAsset("Config.json").text, "downloaded");
  EXPECT_EQ(ResManager::Ins().GetUpdatedStreamingAssetPath("Config.json"),
            "file://" + Download("Config").string());
  const AssetRead language = UResources::LoadStreamingAsset("language.txt");
  EXPECT_TRUE(language.ok());
  EXPECT_EQ(language.text, "en");
  EXPECT_FALSE(UResources::LoadStreamingAsset("missing.txt").error.empty());
  // SetUp did write Widget/Item.json one level up, so the error comes from leaving StreamingAssets
  // and not from a missing file.
  EXPECT_FALSE(UResources::LoadStreamingAsset("../Widget/Item.json").error.empty());

  std::vector<std::string> texts;
  UResources::LoadStreamingAssetAsync("Config.json",
                                      [&](const AssetRead& read) { texts.push_back(read.text); });
  // A failure is delivered through the callback too. This one stores the error text, so a
  // non-empty second entry below means that the load failed.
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
  // The hash becomes part of cached file names, so a change to it would leave files saved earlier
  // unfound. For "a" the value is 3826002220, and less 4294967296 that is -468965076, the ending
  // of the path below. The file sits next to /d/ADImages/7, not inside it.
  EXPECT_EQ(ResManager::UrlHash("a"), static_cast<int32_t>(0xe40c292cu));
  EXPECT_EQ(ResManager::UrlHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
  EXPECT_EQ(ResManager::CachedAssetPath("/d/ADImages/7", "a"),
            std::filesystem::path("/d/ADImages/7-468965076"));
}

TEST_F(ResManagerTest, UrlCacheRoundTrip) {
  support::LocalHttpServer server;
  // The NUL in the middle and the explicit length of 8 show that the body passes through as bytes.
  // Handled as a C string it would shrink to PNG.
  server.Get("/pic.png", support::LocalHttpServer::Reply(200, std::string("PNG\0data", 8), "image/png"));
  const std::string url = server.Url("/pic.png");
  const std::string dir = (data_ / "ADImages/ad1").string();
  const auto local = *ResManager::CachedAssetPath(dir, url);

  const AssetRead remote = UResources::LoadAsset(dir, url);
  ASSERT_TRUE(remote.ok()) << remote.error;
  EXPECT_EQ(remote.text, std::string("PNG\0data", 8));
  ASSERT_TRUE(UResources::SaveAsset(dir, url, remote));
  EXPECT_EQ(support::ReadFile(local), remote.text);

  // A second save leaves the first file alone.
  EXPECT_TRUE(UResources::SaveAsset(dir, url, AssetRead{url, "other", {}}));
  // Saving again reports success, yet the content that was there first stays.
  EXPECT_EQ(support::ReadFile(local), remote.text);

  server.Stop();  // from now on only the cached file can answer
  EXPECT_EQ(UResources::LoadAsset(dir, url).text, remote.text);
  std::string asyncText;
  UResources::LoadAssetAsync(dir, url, [&](const AssetRead& read) { asyncText = read.text; });
  // Even a cached file is not delivered during the call; the callback waits for the next frame.
  EXPECT_TRUE(asyncText.empty());
  Tick();
  EXPECT_EQ(asyncText, remote.text);

  EXPECT_TRUE(UResources::RemoveAsset(dir, url));
  EXPECT_FALSE(std::filesystem::exists(local));
  EXPECT_FALSE(UResources::LoadAsset(dir, url).ok());  // gone locally, server stopped
}

// The address of a cached picture comes from a server: it may name the web, never a local file.
TEST_F(ResManagerTest, UrlCacheFetchesOnlyHttpAndHttpsAddresses) {
  // The file exists and could be read, so an empty text proves that the address was refused.
  WriteFile(data_ / "secret.txt", "local secret");
  const std::string dir = (data_ / "ADImages/ad1").string();
  // The list covers the file scheme with differing slashes and in capitals, a bare path with no
  // scheme, and another network scheme.
  for (const std::string& url :
       {"file://" + (data_ / "secret.txt").string(), "file:///" + (data_ / "secret.txt").string(),
        "FILE://" + (data_ / "secret.txt").string(), (data_ / "secret.txt").string(),
        std::string("ftp://127.0.0.1:9/x")}) {
    SCOPED_TRACE(url);
    const AssetRead read = UResources::LoadAsset(dir, url);
    EXPECT_EQ(read.error, "Unsupported address " + url);
    EXPECT_EQ(read.text, "");
    // The optional tells a callback that never ran from one that ran with an empty read.
    std::optional<AssetRead> async;
    UResources::LoadAssetAsync(dir, url, [&](const AssetRead& r) { async = r; });
    Tick();
    ASSERT_TRUE(async);
    EXPECT_EQ(async->error, "Unsupported address " + url);
    EXPECT_EQ(async->text, "");
  }
}

// A link at a picture's cache name is not the cached picture and is never written through.
TEST_F(ResManagerTest, UrlCacheNeitherReadsNorWritesThroughALink) {
  const std::string url = "http://127.0.0.1:9/x.png";
  const std::string dir = (data_ / "ADImages/ad1").string();
  const auto local = *ResManager::CachedAssetPath(dir, url);
  WriteFile(data_ / "victim", "keep me");
  std::filesystem::create_directories(local.parent_path());
  // The link sits exactly at the name computed for this directory and URL, so both the read and
  // the save below meet it.
  std::filesystem::create_symlink(data_ / "victim", local);
  EXPECT_NE(UResources::LoadAsset(dir, url).text, "keep me");
  // The result is not checked; what counts is that the file behind the link keeps its content.
  UResources::SaveAsset(dir, url, AssetRead{url, "picture", {}});
  EXPECT_EQ(support::ReadFile(data_ / "victim"), "keep me");
}

TEST_F(ResManagerTest, UrlCacheRefusesDirectoriesThatEscape) {
  engine::LogCapture log;
  const std::string url = "http://127.0.0.1:9/x.png";
  const AssetRead read{url, "data", {}};
  // The directories climb out in the middle, at the end, and with backslashes in place of slashes.
  for (const std::string& dir : {(data_ / "ADImages/../../evil").string(), (data_ / "ADImages/..").string(),
                                 (data_ / "ADImages\\..\\x").string()}) {
    // No path is given for such a directory, and saving, removing and loading must each refuse it
    // as well.
    EXPECT_FALSE(ResManager::CachedAssetPath(dir, url)) << dir;
    EXPECT_FALSE(UResources::SaveAsset(dir, url, read)) << dir;
    EXPECT_FALSE(UResources::RemoveAsset(dir, url)) << dir;
    EXPECT_FALSE(UResources::LoadAsset(dir, url).ok()) << dir;
  }
  EXPECT_FALSE(std::filesystem::exists(data_.Path().parent_path() / "evil"));
}

}  // namespace
}  // namespace PelPlugin::Update
