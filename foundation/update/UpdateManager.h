#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "foundation/json/JObject.h"
#include "foundation/update/IUpdateListener.h"
#include "foundation/update/MainPakIndex.h"
#include "foundation/update/PatchIndex.h"
#include "foundation/update/UpdateType.h"

namespace PelPlugin::Update {

// Keeps the downloaded patch files of the download directory in step with an update server: a
// local index of the installed files (the DES-enciphered file ".patchIndex" there), a check that
// asks the server for a new patch set or main package, a download chain that fetches and deletes
// files one at a time and rewrites the index after each, and a verification of the installed files
// by MD5 that turns a mismatch into a repair offer. Every step is reported to the listener.
//
// One persistent engine object, "UpdateManager(AUTO)", made on first use. Main thread only; answers
// arrive through the per-frame polling of HttpManager.
class UpdateManager final : public engine::ComponentOf<UpdateManager> {
 public:
  static constexpr std::string_view INDEX_FILE_NAME = ".patchIndex";
  static constexpr std::string_view OBJECT_NAME = "UpdateManager(AUTO)";

  static UpdateManager& Ins();
  // The download directory followed by ".patchIndex".
  static std::filesystem::path Full_Index_File_Path();

  std::int32_t VersionCode = 0;
  std::string CheckUpdateUrl;
  Data::Json::JObjectRef CustomData;  // extra members of every check; may be empty
  // Not owned; it must outlive the checks and downloads it is handed to, or be reset first.
  IUpdateListener* Listener = nullptr;

  // Loads the local index; an index of another version code, or one that cannot be deciphered or
  // parsed, discards every downloaded file. Temporary files left by an interrupted write go first.
  void Init(std::int32_t versionCode);
  // The installed patch set number; -1 before Init.
  std::int32_t PatchVersionCode() const;

  void CheckUpdate(std::string url, Data::Json::JObjectRef customData, IUpdateListener* listener);
  void CheckUpdate();
  // Downloads what the last answer offered (or repairs what verification found).
  void GotoPatchUpdate();
  // Opens the main package address of the last MainPak answer with the device's URL opener.
  void GoToMainUpdate();

  UpdateType updateType() const { return _updateType; }
  const std::optional<PatchIndex>& localIndex() const { return _patchIndexLocal; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct DownloadChain;

  void OnCheckAnswer(const std::optional<std::string>& error, const std::string& response);
  // True when every installed file verified; otherwise offers the repair of the failed ones.
  bool Verify();
  // Runs the chain's steps up to the next download, or to the end.
  void RunChain(const std::shared_ptr<DownloadChain>& chain);
  void FailChain(const std::string& error);
  static void RemovePartialFiles();

  // The listener's reports, skipped without a listener.
  template <class Report>
  void Tell(Report report) {
    if (Listener != nullptr) report(*Listener);
  }

  std::optional<MainPakIndex> _mainPakIndexFromServer;
  std::optional<PatchIndex> _patchIndexNew;
  std::optional<PatchIndex> _patchIndexLocal;
  UpdateType _updateType = UpdateType::NoUpdate;
  bool downloading_ = false;
};

}  // namespace PelPlugin::Update
