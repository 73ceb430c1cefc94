/*
 * Gives callers a stateless front to the single ResManager, so the cache, the load queues and the
 * scanned download list are shared by everyone who calls it. Calls pass straight through with
 * their results unchanged, callbacks being moved along. Only the typed loads add a step: they pick
 * the asset type from the template argument, go through the two-argument Load, and unwrap the
 * asset into a raw pointer.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/update/ResManager.h"

namespace engine {
class GameObject;
}

namespace PelPlugin::Update {

// Static entry points of the asset loader; each forwards to ResManager::Ins(), which the first
// call creates. See ResManager for what each does.
class UResources {
 public:
  static std::optional<std::filesystem::path> ReqFile(std::string_view name) {
    return ResManager::Ins().ReqFile(name);
  }

  // Leaves the type to ResManager's default, AssetType::Template.
  static AssetPtr Load(const std::string& path) { return ResManager::Ins().Load(path); }
  static AssetPtr Load(const std::string& path, AssetType type) { return ResManager::Ins().Load(path, type); }
  // Load<engine::GameObject>(path) → the template, Load<const engine::SpriteAtlas>(path) → the atlas.
  template <typename T>
  static T* Load(const std::string& path);
  static void LoadAsync(const std::string& path, AssetType type, ResManager::LoadDone done) {
    ResManager::Ins().LoadAsync(path, type, std::move(done));
  }

  static AssetRead LoadStreamingAsset(const std::string& path) {
    return ResManager::Ins().LoadStreamingAsset(path);
  }
  static void LoadStreamingAssetAsync(const std::string& path, ResManager::ReadDone done) {
    ResManager::Ins().LoadStreamingAssetAsync(path, std::move(done));
  }

  static AssetRead LoadAsset(const std::string& dir, const std::string& url) {
    return ResManager::Ins().LoadAsset(dir, url);
  }
  static void LoadAssetAsync(const std::string& dir, const std::string& url, ResManager::ReadDone done) {
    ResManager::Ins().LoadAssetAsync(dir, url, std::move(done));
  }
  static bool SaveAsset(const std::string& dir, const std::string& url, const AssetRead& read) {
    return ResManager::Ins().SaveAsset(dir, url, read);
  }
  static bool RemoveAsset(const std::string& dir, const std::string& url) {
    return ResManager::Ins().RemoveAsset(dir, url);
  }
};

// The primary template has no body, so asking for a type not specialized here, such as a non-const
// SpriteAtlas, compiles but fails to link. A new specialization must be inline, as this header may
// be included in several source files.
template <>
inline engine::GameObject* UResources::Load<engine::GameObject>(const std::string& path) {
  const AssetPtr asset = Load(path, AssetType::Template);
  // The caller gets no share in the asset, since the local AssetPtr ends here; the pointer relies
  // on ResManager keeping bundle templates for its own lifetime.
  return asset ? asset->templateRoot : nullptr;
}

template <>
inline const engine::SpriteAtlas* UResources::Load<const engine::SpriteAtlas>(const std::string& path) {
  const AssetPtr asset = Load(path, AssetType::Atlas);
  // Null means either that no asset was found or that the one found holds no atlas.
  return asset ? asset->atlas.get() : nullptr;
}

}  // namespace PelPlugin::Update
