#pragma once

#include <cstdint>
#include <string>

#include "foundation/update/IUpdateListener.h"
#include "screens/ui/UIMod.h"

namespace bombclear {

// The main screen stack of the scene "Gaming": every screen of the game is shown on it except the
// tips. Screens reach it as ModMenu::Ins.
//
// Its start step is where the game's own logic begins: the highest level, the display language
// and its text tables, the client layer and the update manager, then the first screen (the guide
// on the very first game, the difficulty list otherwise). When it is destroyed (the scene is
// reloaded for a new language) the text tables are emptied.
class ModMenu : public PelUI::UIMod<ModMenu>, public PelPlugin::Update::IUpdateListener {
 public:
  int32_t hasPatch = 0;  // 0 none, 1 patch found, 2 update passed
  int32_t HotVersion = 0;

  // The update listener. Start-up never hands it to the update manager.
  void OnPassUpdate() override;
  void OnFindMainUpdate(const std::string& info) override;
  void OnFindPatchUpdate(const std::string& info, float size) override;
  void OnFindPatchUpdate(const std::string& info, float size, int32_t patchVersion);
  void OnPatchDownloadProgress(const std::string& patchName, float currentProgress, int32_t currentPatch,
                               int32_t totalPatch) override;
  void OnPatchDownloadFail(const std::string& error) override;
  void OnPatchDownloadFinish() override;
  void OnVerifyStart() override;
  void OnVerifyFail() override;
  void OnVerifySuccess() override;
  void OnError(const std::string& error) override;
  void RestartIfUpdate();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace bombclear
