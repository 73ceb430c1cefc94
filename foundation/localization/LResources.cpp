/*
 * Wraps the asset loader so that each request goes to the current language's copy of a path before
 * the plain path. The language path is worked out afresh on each call, so a language change
 * affects the next request and not one already started. Sprite sheet assets are cached in a map
 * shared by all callers.
 */
#include "foundation/localization/LResources.h"

#include <map>

#include "foundation/localization/Atlas.h"
#include "foundation/localization/Localization.h"

namespace PelPlugin::Localization {
namespace {

using PelPlugin::Update::UResources;

// The language copy of `path`, or nothing when the current language has no folder of its own.
std::optional<std::string> LanguagePath(const std::string& path) {
  std::string converted = Localization::ConvertAssetPath(path);
  // An empty folder prefix leaves the path unchanged; giving nothing here spares the callers a
  // second attempt at the same path.
  if (converted == path) return std::nullopt;
  return converted;
}

}  // namespace

std::optional<std::filesystem::path> LResources::ReqFile(const std::string& path) {
  if (auto language = LanguagePath(path)) {
    // A miss here isn't final: control falls out of the block to the plain path.
    if (auto file = UResources::ReqFile(*language)) return file;
  }
  return UResources::ReqFile(path);
}

LResources::AssetPtr LResources::Load(const std::string& path) {
  return Load(path, AssetType::Template);
}

LResources::AssetPtr LResources::Load(const std::string& path, AssetType type) {
  if (auto language = LanguagePath(path)) {
    if (AssetPtr asset = UResources::Load(*language, type)) return asset;
  }
  return UResources::Load(path, type);
}

void LResources::LoadAsync(const std::string& path, LoadDone done) {
  LoadAsync(path, AssetType::Template, std::move(done));
}

void LResources::LoadAsync(const std::string& path, AssetType type, LoadDone done) {
  auto language = LanguagePath(path);
  if (!language) {
    UResources::LoadAsync(path, type, std::move(done));
    return;
  }
  // The path and type are captured by value because the completion may outlive the caller's
  // arguments. The lambda is mutable so that done can be moved on into the second request.
  UResources::LoadAsync(*language, type, [path, type, done = std::move(done)](AssetPtr asset) mutable {
    if (asset) {
      if (done) done(std::move(asset));
      return;
    }
    UResources::LoadAsync(path, type, std::move(done));
  });
}

LResources::AssetRead LResources::LoadStreamingAsset(const std::string& path) {
  if (auto language = LanguagePath(path)) {
    AssetRead read = UResources::LoadStreamingAsset(*language);
    // The failed language read is dropped, so an error the caller sees is that of the plain path.
    if (read.ok()) return read;
  }
  return UResources::LoadStreamingAsset(path);
}

void LResources::LoadStreamingAssetAsync(const std::string& path, ReadDone done) {
  auto language = LanguagePath(path);
  if (!language) {
    UResources::LoadStreamingAssetAsync(path, std::move(done));
    return;
  }
  UResources::LoadStreamingAssetAsync(*language,
                                      [path, done = std::move(done)](const AssetRead& read) mutable {
                                        // Exactly one branch uses done: it is called here with the
                                        // good read, or handed on to the plain request below.
                                        if (read.ok()) {
                                          if (done) done(read);
                                          return;
                                        }
                                        UResources::LoadStreamingAssetAsync(path, std::move(done));
                                      });
}

std::shared_ptr<Atlas> LResources::AtlasOf(const AssetPtr& asset) {
  if (!asset || !asset->atlas) return nullptr;
  // Keyed by the loaded atlas, which the entry keeps alive: the same sheet gives the same asset.
  static std::map<std::shared_ptr<const engine::SpriteAtlas>, std::shared_ptr<Atlas>> wrapped;
  // One lookup both finds and reserves the entry; only a newly added one holds null and needs
  // wrapping. Entries are never removed, so each atlas requested this way stays loaded for the
  // rest of the run.
  auto [it, added] = wrapped.try_emplace(asset->atlas);
  if (added) it->second = Atlas::FromSpriteAtlas(asset->atlas);
  return it->second;
}

}  // namespace PelPlugin::Localization
