/*
 * Turns resource paths, packaged file paths and web addresses into loaded content, with files from
 * the download directory taking the place of packaged ones. ReadDownloadDir fills the list of
 * downloads that Load and GetUpdatedStreamingAssetPath consult, so a newly written file counts
 * only after another scan. Assets from downloaded bundles are cached by path until their scene is
 * unloaded, which a watch component reports and Update acts on in a later frame. Update also runs
 * the deferred work, so the asynchronous loads of local content finish only while the frame loop
 * runs.
 */
#include "foundation/update/ResManager.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/DataDirectory.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "foundation/storage/ReplaceFile.h"
#include "foundation/update/Bundle.h"
#include "foundation/update/SafePath.h"

namespace PelPlugin::Update {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr auto kSyncReadTimeout = std::chrono::seconds(30);

// The static is created on first use, so it does not depend on the initialization order of other
// source files.
engine::Ref<ResManager>& Instance() {
  static engine::Ref<ResManager> instance;
  return instance;
}

// Lives in the active scene while bundle assets are cached; its destruction is how the loader
// learns that the scene was unloaded.
class SceneWatch final : public engine::ComponentOf<SceneWatch> {
 protected:
  void OnDestroy() override {
    // Asks Instance() and not Ins(), because Ins() would create a new manager if the scene goes
    // down after the old one is gone.
    if (ResManager* manager = Instance().get()) manager->OnSceneUnloaded();
  }
};

// An empty file gives an empty string, which callers must tell apart from no value.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return content;
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string BundleFileName(const std::string& path) {
  std::string name;
  for (char c : path) {
    if (c == '/') {
      name += ResManager::DIR_SPLIT;
    } else {
      name += c;
    }
  }
  return name;
}

bool IsRemote(std::string_view url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

// A regular file that is not reached through a symbolic link.
bool IsPlainFile(const std::filesystem::path& file) {
  std::error_code error;
  // symlink_status describes the link itself and not its target, so a link yields false, as does a
  // missing file.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error));
}

AssetRead UnsupportedAddress(const std::string& url) {
  return {url, {}, "Unsupported address " + url};
}

std::string FileAddress(const std::filesystem::path& file) {
  return std::string(kFileScheme) + file.string();
}

// A packaged asset of `type` at resource path `path`, or null. An asset that is not there at all
// is no error here: the localized loader asks for the language's copy first and most assets have
// none; the caller that finds nothing under any path says so.
AssetPtr LoadPackaged(const std::string& path, AssetType type) {
  std::error_code missing;
  if (type == AssetType::Template && !engine::Resources::HasTemplate(path)) return nullptr;
  if (type == AssetType::Atlas &&
      !std::filesystem::is_regular_file(engine::Resources::ContentDirectory() / "Atlas" / (path + ".json"),
                                        missing))
    return nullptr;
  auto asset = std::make_shared<Asset>();
  asset->type = type;
  asset->name = LastComponent(path);
  switch (type) {
    case AssetType::Template:
      // The template root is borrowed from Resources here; ownedTemplate stays empty, unlike for a
      // template out of a bundle.
      asset->templateRoot = engine::Resources::LoadTemplate(path);
      if (asset->templateRoot == nullptr) return nullptr;
      return asset;
    case AssetType::Atlas:
      asset->atlas = engine::AtlasLoader::Load(path);
      if (!asset->atlas) return nullptr;
      return asset;
    case AssetType::AudioClip:
      asset->clip = engine::AudioClip::Load(path);
      if (!asset->clip) return nullptr;
      return asset;
    case AssetType::Text:
    case AssetType::Bytes:
      // The first existing file wins: for "cfg" both "cfg.txt" and "cfg.json" may be there, and
      // the .txt is taken. If that one cannot be read the search ends with null and the later
      // extensions are not tried.
      for (const char* extension : {".txt", ".json", ".bytes", ""}) {
        const auto file = engine::Resources::ContentDirectory() / (path + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        auto content = ReadWholeFile(file);
        if (!content) return nullptr;
        asset->data = std::move(*content);
        return asset;
      }
      return nullptr;
  }
  return nullptr;
}

}  // namespace

// The object is kept across scene changes, so the cache and the list of downloads outlive a scene.
// The directory is scanned only when the manager is created here; later changes need an explicit
// ReadDownloadDir.
ResManager& ResManager::Ins() {
  if (ResManager* existing = Instance().get()) return *existing;
  engine::GameObject* object = engine::GameObject::Create(std::string(OBJECT_NAME));
  engine::GameObject::DontDestroyOnLoad(object);
  ResManager* created = object->AddComponent<ResManager>();
  Instance() = created;
  created->ReadDownloadDir();
  return *created;
}

std::filesystem::path ResManager::FullDownloadDir() const {
  std::filesystem::path dir = engine::DataDirectory::Get();
  // The += appends plain text and inserts no separator, so the directory name must bring its own.
  // ReadDownloadDir relies on a separator at the end, since its parent_path() call is meant to
  // strip just that.
  dir += std::string(DOWNLOAD_DIR_NAME);
  return dir;
}

// Rebuilds the list of downloads from the disk. The list and the cache are emptied first, so each
// early return leaves the manager on packaged resources, and no asset from a bundle that has since
// been replaced is served again.
void ResManager::ReadDownloadDir() {
  downloadedFiles_.clear();
  // Cached assets move to retired_ instead of being dropped, which keeps them alive for users that
  // hold only a raw pointer such as templateRoot.
  for (auto& [path, asset] : cachedObjects_) retired_.push_back(std::move(asset));
  cachedObjects_.clear();
  // Before the data directory is chosen there are no downloads (and no directory to make).
  if (engine::DataDirectory::Get().empty()) return;
  const std::filesystem::path dir = FullDownloadDir();
  std::error_code error;
  // Asked without the trailing separator, which would look through a link.
  const std::filesystem::file_status dirStatus = std::filesystem::symlink_status(dir.parent_path(), error);
  if (std::filesystem::is_symlink(dirStatus)) {
    engine::Log::Error("[ResManager] ", dir.string(), " is a symbolic link; downloads are not used");
    return;
  }
  if (!std::filesystem::is_directory(dirStatus)) {
    // A directory just created holds no files, so there is nothing to scan.
    std::filesystem::create_directories(dir, error);
    if (error) engine::Log::Error("[ResManager] cannot create ", dir.string(), ": ", error.message());
    return;
  }
  // Only regular files count: a symbolic link could lead a load (or a replacement) out of the
  // directory, and a temporary file of an unfinished write is no download.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink(error) || !entry.is_regular_file(error) || Security::IsPartialFileName(name))
      continue;
    // The key is the bare file name, the same form that BundleFileName produces and ReqFile looks
    // up.
    downloadedFiles_[name] = entry.path();
  }
}

std::optional<std::filesystem::path> ResManager::ReqFile(std::string_view name) const {
  const auto it = downloadedFiles_.find(std::string(name));
  if (it == downloadedFiles_.end()) return std::nullopt;
  return it->second;
}

// Looks in the cache, then in the downloads, then in the packaged content. Packaged assets are
// returned without being cached here, so cachedObjects_ holds only what came from bundles.
AssetPtr ResManager::Load(const std::string& path, AssetType type) {
  if (!IsContainedRelativePath(path)) {
    engine::Log::Error("[ResManager] refused resource path \"", path, "\"");
    return nullptr;
  }
  // The cache has one slot per path, so an asset of another type under the same path is a miss,
  // and loading it from a bundle replaces the slot.
  if (const auto cached = cachedObjects_.find(path);
      cached != cachedObjects_.end() && cached->second->type == type) {
    return cached->second;
  }
  // The whole path names the bundle file, but only its last component names the entry inside.
  // "ui/shop/Main" is looked up as one file name with DIR_SPLIT in place of each slash, and the
  // entry is "Main".
  const std::string bundleName = BundleFileName(path);
  if (const auto bundle = ReqFile(bundleName)) {
    std::string broken;
    AssetPtr asset = LoadFromBundle(path, type, *bundle, broken);
    // An empty reason means the bundle itself was readable. The result stands even when it is
    // null, so a bundle that lacks the entry does not fall back to the packaged resource.
    if (broken.empty()) return asset;
    // A download that cannot be read must not hide the packaged resource. Taken off the list of
    // downloads, it is no longer tried, and the next verification finds it missing and repairs it.
    engine::Log::Error("[ResManager] downloaded bundle ", bundle->string(), " ", broken,
                       "; using the packaged resource until the download is repaired");
    downloadedFiles_.erase(bundleName);
  }
  return LoadPackaged(path, type);
}

// Sets `broken` when the file cannot be read, the container is refused or its template does not
// parse; Load then gives up on the download. An entry that is simply absent returns null and
// leaves `broken` empty. Only a complete asset reaches Cache.
AssetPtr ResManager::LoadFromBundle(const std::string& path, AssetType type,
                                    const std::filesystem::path& file, std::string& broken) {
  const auto content = ReadWholeFile(file);
  if (!content) {
    broken = "cannot be read";
    return nullptr;
  }
  std::string error;
  const auto bundle =
      Bundle::Read({reinterpret_cast<const uint8_t*>(content->data()), content->size()}, &error);
  if (!bundle) {
    broken = "refused: " + error;
    return nullptr;
  }
  const std::string name = LastComponent(path);
  auto asset = std::make_shared<Asset>();
  asset->type = type;
  asset->name = name;
  switch (type) {
    case AssetType::Template: {
      const BundleEntry* entry = bundle->Find(name, BundleEntryKind::Template);
      if (entry == nullptr) return nullptr;
      asset->ownedTemplate = engine::TemplateLoader::LoadText(entry->data, name);
      if (!asset->ownedTemplate) {
        broken = "holds a template " + name + " that cannot be read";
        return nullptr;
      }
      // The root points into ownedTemplate, so it is valid only as long as the asset lives.
      asset->templateRoot = asset->ownedTemplate.get();
      break;
    }
    case AssetType::Text:
    case AssetType::Bytes: {
      const BundleEntry* entry = bundle->Find(name, BundleEntryKind::Text);
      // Text and Bytes requests are served alike: a Text entry is preferred and a Bytes entry of
      // the same name is the substitute, whichever type was asked for.
      if (entry == nullptr) entry = bundle->Find(name, BundleEntryKind::Bytes);
      if (entry == nullptr) return nullptr;
      asset->data = entry->data;
      break;
    }
    case AssetType::AudioClip: {
      const BundleEntry* entry = bundle->Find(name, BundleEntryKind::Bytes);
      if (entry == nullptr) return nullptr;
      asset->clip = engine::AudioClip::LoadMemory(
          {reinterpret_cast<const uint8_t*>(entry->data.data()), entry->data.size()}, name);
      if (!asset->clip) return nullptr;
      break;
    }
    case AssetType::Atlas:
      return nullptr;  // atlases are not carried by bundles
  }
  Cache(path, asset);
  return asset;
}

// A displaced asset goes to retired_ because users may still point into it. Every caching also
// makes sure that a scene watch exists; without one the entry would outlast its scene.
void ResManager::Cache(const std::string& path, AssetPtr asset) {
  if (auto& slot = cachedObjects_[path]) retired_.push_back(std::move(slot));
  cachedObjects_[path] = std::move(asset);
  WatchScene();
}

// Requests for the same path and type share one load: the first caller creates the queue and
// defers the work, later ones only add their callback. A cached asset is handed over at once, so
// `done` may run before this call returns.
void ResManager::LoadAsync(const std::string& path, AssetType type, LoadDone done) {
  if (const auto cached = cachedObjects_.find(path);
      cached != cachedObjects_.end() && cached->second->type == type) {
    done(cached->second);
    return;
  }
  const QueueKey key{path, type};
  auto [queue, created] = asyncLoadingQueue_.try_emplace(key);
  queue->second.push_back(std::move(done));
  if (!created) return;
  Defer([this, key] {
    const AssetPtr asset = Load(key.first, key.second);
    // The queue is taken out of the map before the callbacks run. A callback that asks for the
    // same asset again then starts a new queue and does not grow the vector being walked here.
    auto node = asyncLoadingQueue_.extract(key);
    for (auto& waiting : node.mapped()) waiting(asset);
  });
}

std::filesystem::path ResManager::StreamingAssetsDirectory() {
  return engine::Resources::ContentDirectory() / "StreamingAssets";
}

std::string ResManager::GetUpdatedStreamingAssetPath(const std::string& path) const {
  // Only the last component without its final extension is looked up: "data/cfg.json" is replaced
  // by a download named "cfg", while "a.tar.gz" looks for "a.tar".
  const std::string stem = std::filesystem::path(path).filename().replace_extension().string();
  if (const auto updated = ReqFile(stem)) return FileAddress(*updated);
  const std::string packaged = (StreamingAssetsDirectory() / path).string();
  if (packaged.find("://") != std::string::npos) return packaged;
  return FileAddress(packaged);
}

AssetRead ResManager::LoadStreamingAsset(const std::string& path) {
  if (!IsContainedRelativePath(path)) return {path, {}, "refused packaged file path \"" + path + "\""};
  return ReadAddress(GetUpdatedStreamingAssetPath(path));
}

// A refusal is reported through Defer, so `done` does not run inside this call.
void ResManager::LoadStreamingAssetAsync(const std::string& path, ReadDone done) {
  if (!IsContainedRelativePath(path)) {
    Defer([path, done = std::move(done)] {
      done({path, {}, "refused packaged file path \"" + path + "\""});
    });
    return;
  }
  ReadAddressAsync(GetUpdatedStreamingAssetPath(path), std::move(done));
}

// The 32-bit FNV-1a hash of the address. Unsigned arithmetic makes the overflow wrap in a defined
// way, and the cast to uint8_t keeps bytes above 127 from being sign-extended. The result may be
// negative: "a" gives -468965076. Changing it would orphan the files already cached, since their
// names come from it.
int32_t ResManager::UrlHash(std::string_view url) {
  uint32_t hash = 2166136261u;
  for (char c : url) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

// The one place that maps an address to its cache file, so loading, saving and removing agree on
// it. None is returned for a directory with a backslash, a NUL or a ".." component.
std::optional<std::filesystem::path> ResManager::CachedAssetPath(const std::string& dir,
                                                                 const std::string& url) {
  if (dir.find('\\') != std::string::npos || dir.find('\0') != std::string::npos) return std::nullopt;
  for (const auto& part : std::filesystem::path(dir)) {
    if (part == "..") return std::nullopt;
  }
  // The hash is appended directly, so `dir` needs its own trailing slash: "ads/" with the address
  // "a" gives "ads/-468965076", while "ads" gives "ads-468965076" beside it.
  return std::filesystem::path(dir + std::to_string(UrlHash(url)));
}

// The cache's own file is read from the disk; the address it stands for comes from outside (a
// server's ad list) and may only be fetched from the web, never name a local file.
AssetRead ResManager::LoadAsset(const std::string& dir, const std::string& url) {
  const auto local = CachedAssetPath(dir, url);
  if (!local) return {url, {}, "refused cache directory \"" + dir + "\""};
  if (IsPlainFile(*local)) return ReadAddress(FileAddress(*local));
  if (!IsRemote(url)) return UnsupportedAddress(url);
  return ReadAddress(url);
}

void ResManager::LoadAssetAsync(const std::string& dir, const std::string& url, ReadDone done) {
  const auto local = CachedAssetPath(dir, url);
  if (!local) {
    Defer([url, dir, done = std::move(done)] { done({url, {}, "refused cache directory \"" + dir + "\""}); });
  } else if (IsPlainFile(*local)) {
    // The file is checked now but read in a later Update, so one removed in between arrives as a
    // read error.
    ReadAddressAsync(FileAddress(*local), std::move(done));
  } else if (!IsRemote(url)) {
    Defer([url, done = std::move(done)] { done(UnsupportedAddress(url)); });
  } else {
    ReadAddressAsync(url, std::move(done));
  }
}

// Stores only the text of `read`; whether that read succeeded is for the caller to check first.
bool ResManager::SaveAsset(const std::string& dir, const std::string& url, const AssetRead& read) {
  const auto local = CachedAssetPath(dir, url);
  if (!local) {
    engine::Log::Error("[ResManager] refused cache directory \"", dir, "\"");
    return false;
  }
  std::error_code error;
  // Whatever already sits under that name, even a link, counts as saved and is not overwritten. To
  // refresh an entry, call RemoveAsset first.
  if (std::filesystem::exists(std::filesystem::symlink_status(*local, error))) return true;
  if (local->has_parent_path()) std::filesystem::create_directories(local->parent_path(), error);
  // Replaced whole, so a failed write never leaves a half picture that later reads would take for
  // the cached one.
  std::string writeError;
  if (!Security::ReplaceFile(*local, read.text, &writeError)) {
    engine::Log::Error("[ResManager] ", writeError);
    return false;
  }
  return true;
}

// Removing a file that does not exist is no error for std::filesystem::remove, so the result is
// true then as well. A link is removed itself, not its target.
bool ResManager::RemoveAsset(const std::string& dir, const std::string& url) {
  const auto local = CachedAssetPath(dir, url);
  if (!local) return false;
  std::error_code error;
  std::filesystem::remove(*local, error);
  return !error;
}

// Reads a local file or fetches from the web, blocking the caller until the content or an error is
// there.
AssetRead ResManager::ReadAddress(const std::string& url) {
  if (url.starts_with(kFileScheme)) {
    // "file:///x" and "file://x" both name the path after the scheme.
    std::string path = url.substr(kFileScheme.size());
    if (path.starts_with("//")) path.erase(0, 1);
    auto content = ReadWholeFile(path);
    if (!content) return {url, {}, "Cannot read file " + path};
    return {url, std::move(*content), {}};
  }
  if (!IsRemote(url)) return UnsupportedAddress(url);
  auto request = engine::WebRequest::Get(url, {.timeout = kSyncReadTimeout});
  // The request has its own limit of 30 seconds; the loop waits 31, so that the request can
  // normally report its timeout itself and Abort is only the last resort.
  const auto deadline = std::chrono::steady_clock::now() + kSyncReadTimeout + std::chrono::seconds(1);
  while (!request->isDone()) {
    if (std::chrono::steady_clock::now() > deadline) {
      request->Abort();
      break;
    }
    // The caller's thread is held in this loop, so the requests have to be polled from here to
    // make progress.
    engine::WebRequests::Poll();
    if (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {url, request->text(), request->error()};
}

void ResManager::ReadAddressAsync(const std::string& url, ReadDone done) {
  // Anything that is not a web address is handled in the frame loop, still as one blocking read.
  // An unsupported address takes this way too and reaches `done` as the error from ReadAddress.
  if (!IsRemote(url)) {
    Defer([url, done = std::move(done)] { done(ReadAddress(url)); });
    return;
  }
  auto request = engine::WebRequest::Get(url);
  request->SetOnDone([request, done = std::move(done)](engine::WebRequest& finished) {
    done({finished.url(), finished.text(), finished.error()});
  });
  // A request that could not even start completes at once; hand its failure over in the frame loop.
  if (request->isDone()) {
    request->SetOnDone({});
    Defer([url, request, done] { done({url, request->text(), request->error()}); });
  }
}

void ResManager::WatchScene() {
  // One watch per scene is enough; OnSceneUnloaded clears the flag so that the next cached asset
  // creates a watch in the new scene.
  if (watchingScene_) return;
  engine::GameObject* watch = engine::GameObject::Create(std::string(OBJECT_NAME) + " scene watch");
  watch->AddComponent<SceneWatch>();
  watchingScene_ = true;
}

// Runs while the scene is being torn down, so it only notes the frame and leaves the cache alone;
// other objects of the scene may still be using its assets.
void ResManager::OnSceneUnloaded() {
  watchingScene_ = false;
  flushPending_ = true;
  flushAfterFrame_ = engine::Time::frameCount();
}

void ResManager::Update() {
  // The strict comparison puts the flush into a later frame: after an unload in frame 120 it
  // happens in the first Update with frame 121 or higher.
  if (flushPending_ && engine::Time::frameCount() > flushAfterFrame_) {
    flushPending_ = false;
    for (auto& [path, asset] : cachedObjects_) retired_.push_back(std::move(asset));
    cachedObjects_.clear();
  }
  // Work queued while this batch runs waits for the next frame.
  for (size_t count = deferred_.size(); count > 0 && !deferred_.empty(); --count) {
    // The item leaves the queue before it runs, so work that queues more items does not disturb
    // the one in progress.
    auto work = std::move(deferred_.front());
    deferred_.pop_front();
    work();
  }
}

}  // namespace PelPlugin::Update
