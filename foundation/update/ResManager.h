#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/update/Asset.h"
#include "foundation/update/AssetRead.h"

namespace PelPlugin::Update {

// The asset loader behind UResources: one persistent engine object, "ResManager(AUTO)", made on
// first use and kept across scene loads. Resources are taken from the update download directory
// (<data dir>/Update/) when a newer copy was downloaded there, otherwise from the packaged content.
//
// Asynchronous forms never call back inside the call (except with an asset already cached): their
// work runs in the frame loop, from this object's Update, at the earliest on the next frame.
class ResManager final : public engine::ComponentOf<ResManager> {
 public:
  // The download directory is the data directory followed by this.
  static constexpr std::string_view DOWNLOAD_DIR_NAME = "/Update/";
  // Replaces every "/" of a resource path to form the file name of its downloaded bundle.
  static constexpr std::string_view DIR_SPLIT = "_!_";
  static constexpr std::string_view OBJECT_NAME = "ResManager(AUTO)";

  using LoadDone = std::function<void(AssetPtr)>;
  using ReadDone = std::function<void(const AssetRead&)>;

  // The one instance, created (with a scan of the download directory) on first use.
  static ResManager& Ins();

  // <data dir>/Update/ with its trailing separator.
  std::filesystem::path FullDownloadDir() const;
  // Empties every map and registers each file of the download directory under its file name;
  // creates the directory when it does not exist. The update manager calls it after changing files.
  // Until the engine's data directory is set there is no download directory and nothing is found.
  void ReadDownloadDir();

  // File name (no directory) → full path, for every file of the download directory as last scanned.
  const std::map<std::string, std::filesystem::path>& DownloadedFiles() const { return downloadedFiles_; }
  // The downloaded file named `name`, or nothing.
  std::optional<std::filesystem::path> ReqFile(std::string_view name) const;

  // The asset at resource path `path`: the cached one, else the asset named by the path's last
  // component from the downloaded bundle "<path with / replaced by _!_>", else the packaged one.
  // A downloaded bundle that cannot be read is logged, dropped from DownloadedFiles (so that
  // verification repairs it) and the packaged asset is used. Null when there is none, the bundle
  // lacks the asset, or the path would leave the content directory ("..", absolute, backslashes).
  AssetPtr Load(const std::string& path, AssetType type = AssetType::Template);
  // The same without blocking: `done` gets the asset (or null) from the frame loop; a cached asset
  // is handed over at once. Loads of the same path and type share one queue, served in call order.
  void LoadAsync(const std::string& path, AssetType type, LoadDone done);

  // Resource path → asset taken from a downloaded bundle, until one frame after the next scene load.
  const std::map<std::string, AssetPtr>& CachedObjects() const { return cachedObjects_; }

  // Packaged files: <content>/StreamingAssets/<path>, unless the download directory holds a file
  // named by the path's file name without its extension ("Config.json" → "Config").
  static std::filesystem::path StreamingAssetsDirectory();
  std::string GetUpdatedStreamingAssetPath(const std::string& path) const;
  AssetRead LoadStreamingAsset(const std::string& path);
  void LoadStreamingAssetAsync(const std::string& path, ReadDone done);

  // URL cache. The local name is `dir` followed directly by UrlHash(url) in decimal. A `dir` with a
  // ".." component or a backslash is refused (reads fail, saves and removals return false).
  AssetRead LoadAsset(const std::string& dir, const std::string& url);
  void LoadAssetAsync(const std::string& dir, const std::string& url, ReadDone done);
  bool SaveAsset(const std::string& dir, const std::string& url, const AssetRead& read);
  bool RemoveAsset(const std::string& dir, const std::string& url);
  // 32-bit FNV-1a of the URL's bytes, as a signed number (so it may print with a '-').
  static int32_t UrlHash(std::string_view url);
  // The local file of `url` under `dir`, or nothing when `dir` is refused.
  static std::optional<std::filesystem::path> CachedAssetPath(const std::string& dir, const std::string& url);

  // Reads an address: "file://" paths from disk at once; http and https through a web request,
  // waiting for it (at most `kSyncReadTimeout`) while it runs.
  static AssetRead ReadAddress(const std::string& url);

  // Called by the scene watch when the active scene goes away.
  void OnSceneUnloaded();

 protected:
  void Update() override;

 private:
  using QueueKey = std::pair<std::string, AssetType>;

  // The asset from the bundle `file`; null when the bundle lacks it. A bundle that cannot be read
  // (or whose asset cannot be) also gives null, with `broken` saying why.
  AssetPtr LoadFromBundle(const std::string& path, AssetType type, const std::filesystem::path& file,
                          std::string& broken);
  void Defer(std::function<void()> work) { deferred_.push_back(std::move(work)); }
  void ReadAddressAsync(const std::string& url, ReadDone done);
  void Cache(const std::string& path, AssetPtr asset);
  void WatchScene();

  std::map<std::string, std::filesystem::path> downloadedFiles_;
  std::map<std::string, AssetPtr> cachedObjects_;
  std::map<QueueKey, std::vector<LoadDone>> asyncLoadingQueue_;
  std::deque<std::function<void()>> deferred_;
  // Templates from bundles outlive the cache: the engine and the game keep raw pointers to
  // templates they cloned from (the cell pool), so one is only let go with this object.
  std::vector<AssetPtr> retired_;
  bool watchingScene_ = false;
  bool flushPending_ = false;
  int64_t flushAfterFrame_ = 0;
};

}  // namespace PelPlugin::Update
