#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "foundation/localization/ResourceSource.h"

namespace PelPlugin::Localization {

// Resources of the packaged content directory (engine::Resources::ContentDirectory()):
//   templates      <content>/<path>.json, through engine::Resources
//   text           <content>/Text/<path>.json or .txt
//   atlases        <content>/Atlas/<path>.json, through engine::AtlasLoader
//   packaged files <content>/StreamingAssets/<path>
// Nothing here was downloaded, so ReqFile finds nothing. Reads are from disk and finish before
// the asynchronous forms return.
class PackagedResources : public ResourceSource {
 public:
  std::optional<std::filesystem::path> ReqFile(const std::string& path) override;
  Asset Load(const std::string& path, AssetType type) override;
  void LoadAsync(const std::string& path, AssetType type, std::function<void(Asset)> done) override;
  StreamingRead LoadStreamingAsset(const std::string& path) override;
  void LoadStreamingAssetAsync(const std::string& path, std::function<void(StreamingRead)> done) override;

  static std::filesystem::path StreamingAssetsDirectory();

 private:
  Asset LoadTemplate(const std::string& path);
  Asset LoadText(const std::string& path);
  Asset LoadAtlas(const std::string& path);

  // Loaded once per file, so that every load of a path hands out the same asset.
  std::map<std::filesystem::path, std::shared_ptr<const TextAsset>> texts_;
  std::map<std::filesystem::path, std::shared_ptr<::Atlas>> atlases_;
};

}  // namespace PelPlugin::Localization
