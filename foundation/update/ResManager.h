#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace PelPlugin::Update {

// The asset loader behind UResources: one persistent engine object, "ResManager(AUTO)", made on
// first use and kept across scene loads. Resources are taken from the update download directory
// (<data dir>/Update/) when a newer copy was downloaded there, otherwise from the packaged content.
class ResManager final : public engine::ComponentOf<ResManager> {
 public:
  // The download directory is the data directory followed by this.
  static constexpr std::string_view DOWNLOAD_DIR_NAME = "/Update/";
  // Replaces every "/" of a resource path to form the file name of its downloaded bundle.
  static constexpr std::string_view DIR_SPLIT = "_!_";
  static constexpr std::string_view OBJECT_NAME = "ResManager(AUTO)";

  // The one instance, created (with a scan of the download directory) on first use.
  static ResManager& Ins();

  // <data dir>/Update/ with its trailing separator.
  std::filesystem::path FullDownloadDir() const;
  // Empties every map and registers each file of the download directory under its file name;
  // creates the directory when it does not exist. The update manager calls it after changing files.
  void ReadDownloadDir();

  // File name (no directory) → full path, for every file of the download directory as last scanned.
  const std::map<std::string, std::filesystem::path>& DownloadedFiles() const { return downloadedFiles_; }

 private:
  std::map<std::string, std::filesystem::path> downloadedFiles_;
};

}  // namespace PelPlugin::Update
