#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/update/UResources.h"

class Atlas;

namespace PelPlugin::Localization {

// Language-aware resources over the asset loader: every operation first tries the path in the
// current language's folder ("zh/UI"), and only when that finds nothing (no asset, or a read with
// an error) the plain path, whose result is returned as it is. The asynchronous forms start the
// second attempt from the first one's completion, so the caller's completion runs exactly once.
// Without a language folder (unkonwn) there is one attempt.
class LResources {
 public:
  using AssetPtr = PelPlugin::Update::AssetPtr;
  using AssetRead = PelPlugin::Update::AssetRead;
  using AssetType = PelPlugin::Update::AssetType;
  using LoadDone = PelPlugin::Update::ResManager::LoadDone;
  using ReadDone = PelPlugin::Update::ResManager::ReadDone;

  static std::optional<std::filesystem::path> ReqFile(const std::string& path);

  // As the asset loader: without a type, a template.
  static AssetPtr Load(const std::string& path);
  static AssetPtr Load(const std::string& path, AssetType type);
  // Load<engine::GameObject>: the template; Load<Atlas>: the sprite sheet asset, one instance per
  // loaded atlas, its name map built once.
  template <typename T>
  static auto Load(const std::string& path);

  static void LoadAsync(const std::string& path, LoadDone done);
  static void LoadAsync(const std::string& path, AssetType type, LoadDone done);

  static AssetRead LoadStreamingAsset(const std::string& path);
  static void LoadStreamingAssetAsync(const std::string& path, ReadDone done);

 private:
  static std::shared_ptr<Atlas> AtlasOf(const AssetPtr& asset);
};

template <typename T>
auto LResources::Load(const std::string& path) {
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    const AssetPtr asset = Load(path, AssetType::Template);
    return asset ? asset->templateRoot : nullptr;
  } else {
    static_assert(std::is_same_v<T, Atlas>, "LResources::Load<T> knows templates and atlases");
    return AtlasOf(Load(path, AssetType::Atlas));
  }
}

}  // namespace PelPlugin::Localization
