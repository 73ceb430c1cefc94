/*
 * Starts the game in a fixed order: language, text tables, client and update manager, then the
 * first screen. The update callbacks share hasPatch, which moves from 0 to 1 when a patch is
 * found, to 2 when the update is passed, and back to 0 in RestartIfUpdate. The callbacks that
 * report progress and verification do nothing.
 */
#include "screens/ModMenu.h"

#include <optional>

#include "board/Defines.h"
#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/core/Log.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LanguageEnum.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "foundation/update/UpdateManager.h"
#include "screens/DifficultyBoard.h"
#include "screens/GuideBoard.h"

namespace bombclear {
namespace {

using PelPlugin::Localization::LanguageEnum;
using PelPlugin::Localization::Localization;

// Limits the system language only; a stored choice is accepted by ChooseLanguage without passing
// this test.
bool IsDisplayLanguage(LanguageEnum language) {
  switch (language) {
    case LanguageEnum::en:
    case LanguageEnum::jp:
    case LanguageEnum::kr:
    case LanguageEnum::zh:
    case LanguageEnum::zht:
      return true;
    default:
      return false;
  }
}

// The stored choice when it names a language (in any letter case), else the system language when
// it is one of the five, else English.
LanguageEnum ChooseLanguage() {
  const std::string stored = PelPlugin::Security::PlayerPrefsAES::GetString("_curLanguage");
  if (!stored.empty()) {
    const std::optional<LanguageEnum> parsed = PelPlugin::Localization::ParseLanguage(stored, true);
    const bool member = parsed && PelPlugin::Localization::IsLanguageMember(*parsed);
    // A stored "unkonwn" is a valid member, so it is neither returned nor logged and falls through
    // to the system language.
    if (member && *parsed != LanguageEnum::unkonwn) return *parsed;
    // "unkonwn" is a choice not made; anything else is damage worth a line in the log.
    if (!member)
      engine::Log::Error("ModMenu: the stored language \"", stored,
                         "\" names no language; using the device's");
  }
  const LanguageEnum system = Localization::SystemLang();
  return IsDisplayLanguage(system) ? system : LanguageEnum::en;
}

}  // namespace

void ModMenu::Start() {
  Defines::SetMaxDifficulty(3);
  Localization::Init(ChooseLanguage());
  LString::Load_ScriptText();
  LString::Load_UIPrefabText();
  LString::Load_VeskText();
  PelPlugin::Client* client = PelPlugin::Client::Create();
  // The client is created first because the version comes from its Config; without a Config the
  // version is 0.
  PelPlugin::Update::UpdateManager::Ins().Init(client->Config ? client->Config->VersionCode : 0);
  client->Init([] {});  // the first screen does not wait for the modules
  // The flag is not cleared here but when the guide's last page is clicked away, so a Start before
  // that takes this branch again.
  if (Defines::FirstGame()) {
    Defines::SetCompleteDiff(1);
    Defines::SetCurDifficulty(2);
    Defines::SetMaxDifficulty(3);
    GuideBoard::Show();
  } else {
    DifficultyBoard::Show();
  }
}

void ModMenu::OnDestroy() {
  UIMod<ModMenu>::OnDestroy();
  LocalizedDict::Ins().UnLoad();
}

// Counts only after a patch was found: in state 0 or 2 the call changes nothing.
void ModMenu::OnPassUpdate() {
  if (hasPatch == 1) hasPatch = 2;
}

void ModMenu::OnFindMainUpdate(const std::string&) {}

void ModMenu::OnFindPatchUpdate(const std::string&, float) {}

// The overload that acts on a found patch; the two-argument one ignores it. hasPatch is set before
// GotoPatchUpdate, so an OnPassUpdate arriving during that call would find 1 and move it to 2.
void ModMenu::OnFindPatchUpdate(const std::string& info, float size, int32_t patchVersion) {
  engine::Log::Info("Find patch: ", info, ", ", size);
  hasPatch = 1;
  HotVersion = patchVersion;
  PelPlugin::Update::UpdateManager::Ins().GotoPatchUpdate();
}

void ModMenu::OnPatchDownloadProgress(const std::string&, float, int32_t, int32_t) {}
void ModMenu::OnPatchDownloadFail(const std::string&) {}
void ModMenu::OnPatchDownloadFinish() {}
void ModMenu::OnVerifyStart() {}
void ModMenu::OnVerifyFail() {}
void ModMenu::OnVerifySuccess() {}

void ModMenu::OnError(const std::string&) {
  engine::Log::Info("热更新出错");
}

// Clears the state of a passed update and does nothing more; a patch found but not yet passed
// stays at 1.
void ModMenu::RestartIfUpdate() {
  if (hasPatch == 2) hasPatch = 0;
}

}  // namespace bombclear
