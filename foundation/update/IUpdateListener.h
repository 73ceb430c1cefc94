#pragma once

#include <cstdint>
#include <string>

namespace PelPlugin::Update {

// Receives every report of the update manager, on the main thread.
class IUpdateListener {
 public:
  virtual ~IUpdateListener() = default;

  // The check found nothing new and the installed files verified.
  virtual void OnPassUpdate() = 0;
  // A new main package exists; GoToMainUpdate opens it.
  virtual void OnFindMainUpdate(const std::string& info) = 0;
  // A patch set (or a repair of the installed files) is offered; GotoPatchUpdate fetches it.
  virtual void OnFindPatchUpdate(const std::string& info, float size) = 0;
  // `currentPatch` counts from 1 up to `totalPatch`; progress is 0..1 of that file.
  virtual void OnPatchDownloadProgress(const std::string& patchName, float currentProgress,
                                       std::int32_t currentPatch, std::int32_t totalPatch) = 0;
  virtual void OnPatchDownloadFail(const std::string& error) = 0;
  virtual void OnPatchDownloadFinish() = 0;
  virtual void OnVerifyStart() = 0;
  virtual void OnVerifyFail() = 0;
  virtual void OnVerifySuccess() = 0;
  // The check failed: transport error, an error text of the server, or an unreadable answer.
  virtual void OnError(const std::string& error) = 0;
};

}  // namespace PelPlugin::Update
