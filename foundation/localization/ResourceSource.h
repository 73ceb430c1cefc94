#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "foundation/localization/Asset.h"

namespace PelPlugin::Localization {

// Where resources by path come from. LResources asks it twice per operation (language folder,
// then the common one); the packaged content is the default, updates and tests bring their own.
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;

  // The downloaded file whose name is `path`, if there is one.
  virtual std::optional<std::filesystem::path> ReqFile(const std::string& path) = 0;
  virtual Asset Load(const std::string& path, AssetType type) = 0;
  // `done` receives the asset or nothing; it may run before LoadAsync returns.
  virtual void LoadAsync(const std::string& path, AssetType type, std::function<void(Asset)> done) = 0;
  // Never throws: a missing file is a read with an error text.
  virtual StreamingRead LoadStreamingAsset(const std::string& path) = 0;
  virtual void LoadStreamingAssetAsync(const std::string& path, std::function<void(StreamingRead)> done) = 0;
};

}  // namespace PelPlugin::Localization
