/*
 * Loads templates, texts, atlases and raw files from the packaged content directory. Load checks
 * the path, then hands it to the loader of the requested type, or tries the types in turn for Any.
 * Texts and atlases go through a cache keyed by the full file path, and only successful loads are
 * stored, so a file that was missing is looked for again next time. The asynchronous forms do the
 * same work at once and run their callback before they return.
 */
#include "foundation/localization/PackagedResources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/Resources.h"
#include "foundation/localization/Atlas.h"

namespace PelPlugin::Localization {
namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& file) {
  // With an error code the check does not throw; a path that cannot be examined counts as no file.
  std::error_code error;
  return fs::is_regular_file(file, error);
}

bool ReadWhole(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  // Only a read error on the file counts. An empty file sets the fail state of `content` alone and
  // is returned as empty text.
  if (in.bad()) return false;
  text = content.str();
  return true;
}

// A resource path names a file below its folder: no absolute paths, no way up.
bool IsSafeRelative(const std::string& path) {
  if (path.empty()) return false;
  const fs::path relative(path);
  // On Windows a path such as "C:name" is not absolute but still has a root name, so both tests
  // are needed.
  if (relative.is_absolute() || relative.has_root_name()) return false;
  for (const auto& part : relative) {
    // Compares whole path parts: "a/../b" is refused while "a..b" is an ordinary name.
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

std::optional<fs::path> PackagedResources::ReqFile(const std::string& /*path*/) {
  return std::nullopt;
}

Asset PackagedResources::Load(const std::string& path, AssetType type) {
  if (!IsSafeRelative(path)) return {};
  switch (type) {
    case AssetType::Template:
      return LoadTemplate(path);
    case AssetType::Text:
      return LoadText(path);
    case AssetType::Atlas:
      return LoadAtlas(path);
    case AssetType::Any:
      break;
  }
  // Calls Load again with a definite type, so the first type that yields an asset wins, templates
  // before texts before atlases.
  for (AssetType kind : {AssetType::Template, AssetType::Text, AssetType::Atlas}) {
    Asset asset = Load(path, kind);
    if (!IsEmpty(asset)) return asset;
  }
  return {};
}

Asset PackagedResources::LoadTemplate(const std::string& path) {
  // Looked for first, so that a missing language copy is not logged as an error.
  if (!IsFile(engine::Resources::ContentDirectory() / (path + ".json"))) return {};
  engine::GameObject* root = engine::Resources::LoadTemplate(path);
  if (root == nullptr) return {};
  return root;
}

Asset PackagedResources::LoadText(const std::string& path) {
  const fs::path dir = engine::Resources::ContentDirectory() / "Text";
  // The .json file wins over a .txt file of the same name, even when the .txt is already cached.
  for (const char* extension : {".json", ".txt"}) {
    const fs::path file = dir / (path + extension);
    if (auto it = texts_.find(file); it != texts_.end()) return it->second;
    std::string text;
    if (!IsFile(file) || !ReadWhole(file, text)) continue;
    auto asset =
        std::make_shared<const TextAsset>(TextAsset{fs::path(path).filename().string(), std::move(text)});
    texts_.emplace(file, asset);
    return asset;
  }
  return {};
}

Asset PackagedResources::LoadAtlas(const std::string& path) {
  const fs::path file = engine::Resources::ContentDirectory() / "Atlas" / (path + ".json");
  if (auto it = atlases_.find(file); it != atlases_.end()) return it->second;
  if (!IsFile(file)) return {};
  std::shared_ptr<::Atlas> atlas = ::Atlas::FromSpriteAtlas(engine::AtlasLoader::Load(path));
  if (atlas == nullptr) return {};
  atlases_.emplace(file, atlas);
  return atlas;
}

void PackagedResources::LoadAsync(const std::string& path, AssetType type, std::function<void(Asset)> done) {
  Asset asset = Load(path, type);
  // Without a callback the load still takes place and can fill the caches.
  if (done) done(std::move(asset));
}

fs::path PackagedResources::StreamingAssetsDirectory() {
  return engine::Resources::ContentDirectory() / "StreamingAssets";
}

StreamingRead PackagedResources::LoadStreamingAsset(const std::string& path) {
  StreamingRead read;
  if (!IsSafeRelative(path)) {
    read.error = "not a packaged file path: \"" + path + "\"";
    return read;
  }
  const fs::path file = StreamingAssetsDirectory() / path;
  if (!IsFile(file)) {
    read.error = "no packaged file " + file.string();
  } else if (!ReadWhole(file, read.text)) {
    read.error = "cannot read " + file.string();
  }
  return read;
}

void PackagedResources::LoadStreamingAssetAsync(const std::string& path,
                                                std::function<void(StreamingRead)> done) {
  StreamingRead read = LoadStreamingAsset(path);
  if (done) done(std::move(read));
}

}  // namespace PelPlugin::Localization
