#include "foundation/localization/LResources.h"

#include "foundation/localization/Localization.h"
#include "foundation/localization/PackagedResources.h"

namespace PelPlugin::Localization {
namespace {

std::shared_ptr<ResourceSource>& SourceSlot() {
  static std::shared_ptr<ResourceSource> source = std::make_shared<PackagedResources>();
  return source;
}

// With no language folder both attempts would ask for the same path; once is enough.
bool HasLanguageCopy(const std::string& path, std::string& languagePath) {
  languagePath = Localization::ConvertAssetPath(path);
  return languagePath != path;
}

}  // namespace

ResourceSource& LResources::Source() {
  return *SourceSlot();
}

void LResources::SetSource(std::shared_ptr<ResourceSource> source) {
  SourceSlot() = source != nullptr ? std::move(source) : std::make_shared<PackagedResources>();
}

std::optional<std::filesystem::path> LResources::ReqFile(const std::string& path) {
  std::shared_ptr<ResourceSource> source = SourceSlot();
  std::string languagePath;
  if (HasLanguageCopy(path, languagePath)) {
    if (auto file = source->ReqFile(languagePath)) return file;
  }
  return source->ReqFile(path);
}

Asset LResources::Load(const std::string& path) {
  return Load(path, AssetType::Any);
}

Asset LResources::Load(const std::string& path, AssetType type) {
  std::shared_ptr<ResourceSource> source = SourceSlot();
  std::string languagePath;
  if (HasLanguageCopy(path, languagePath)) {
    Asset asset = source->Load(languagePath, type);
    if (!IsEmpty(asset)) return asset;
  }
  return source->Load(path, type);
}

void LResources::LoadAsync(const std::string& path, std::function<void(Asset)> done) {
  LoadAsync(path, AssetType::Any, std::move(done));
}

void LResources::LoadAsync(const std::string& path, AssetType type, std::function<void(Asset)> done) {
  std::shared_ptr<ResourceSource> source = SourceSlot();
  std::string languagePath;
  if (!HasLanguageCopy(path, languagePath)) {
    source->LoadAsync(path, type, std::move(done));
    return;
  }
  // The source is kept alive by the completion: a source swapped meanwhile still finishes.
  source->LoadAsync(languagePath, type, [source, path, type, done = std::move(done)](Asset asset) mutable {
    if (!IsEmpty(asset)) {
      if (done) done(std::move(asset));
      return;
    }
    source->LoadAsync(path, type, std::move(done));
  });
}

StreamingRead LResources::LoadStreamingAsset(const std::string& path) {
  std::shared_ptr<ResourceSource> source = SourceSlot();
  std::string languagePath;
  if (HasLanguageCopy(path, languagePath)) {
    StreamingRead read = source->LoadStreamingAsset(languagePath);
    if (read.ok()) return read;
  }
  return source->LoadStreamingAsset(path);
}

void LResources::LoadStreamingAssetAsync(const std::string& path, std::function<void(StreamingRead)> done) {
  std::shared_ptr<ResourceSource> source = SourceSlot();
  std::string languagePath;
  if (!HasLanguageCopy(path, languagePath)) {
    source->LoadStreamingAssetAsync(path, std::move(done));
    return;
  }
  source->LoadStreamingAssetAsync(languagePath,
                                  [source, path, done = std::move(done)](StreamingRead read) mutable {
                                    if (read.ok()) {
                                      if (done) done(std::move(read));
                                      return;
                                    }
                                    source->LoadStreamingAssetAsync(path, std::move(done));
                                  });
}

}  // namespace PelPlugin::Localization
