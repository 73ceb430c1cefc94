#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/localization/Asset.h"
#include "foundation/localization/ResourceSource.h"

namespace engine {
class GameObject;
}

namespace PelPlugin::Localization {

template <class T>
struct AssetKind;
template <>
struct AssetKind<engine::GameObject> {
  static constexpr AssetType type = AssetType::Template;
  using Pointer = engine::GameObject*;
};
template <>
struct AssetKind<TextAsset> {
  static constexpr AssetType type = AssetType::Text;
  using Pointer = std::shared_ptr<const TextAsset>;
};
template <>
struct AssetKind<::Atlas> {
  static constexpr AssetType type = AssetType::Atlas;
  using Pointer = std::shared_ptr<::Atlas>;
};

// Language-aware resources: every operation first tries the path in the current language's
// folder ("zh/UI"), and only when that finds nothing (no asset, or a read with an error) the
// plain path, whose result is returned as it is. The asynchronous forms start the second attempt
// from the first one's completion, so the caller's completion runs exactly once.
class LResources {
 public:
  static std::optional<std::filesystem::path> ReqFile(const std::string& path);

  static Asset Load(const std::string& path);
  static Asset Load(const std::string& path, AssetType type);
  // Only an asset of kind T; null when there is none.
  template <class T>
  static typename AssetKind<T>::Pointer Load(const std::string& path) {
    Asset asset = Load(path, AssetKind<T>::type);
    auto* found = std::get_if<typename AssetKind<T>::Pointer>(&asset);
    return found != nullptr ? *found : nullptr;
  }

  static void LoadAsync(const std::string& path, std::function<void(Asset)> done);
  static void LoadAsync(const std::string& path, AssetType type, std::function<void(Asset)> done);

  static StreamingRead LoadStreamingAsset(const std::string& path);
  static void LoadStreamingAssetAsync(const std::string& path, std::function<void(StreamingRead)> done);

  // The source both attempts go to: the packaged content unless another one is set. Setting
  // null puts the packaged content back.
  static ResourceSource& Source();
  static void SetSource(std::shared_ptr<ResourceSource> source);
};

}  // namespace PelPlugin::Localization
