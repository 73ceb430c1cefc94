/*
 * Keeps curLanguage and the drop-down in step in both directions. RefreshLanguage goes from the
 * stored choice to an entry, found by name in languages; a user's pick comes back through the
 * listener added in Start to ChooseLanguage, which reads the fixed table by index.
 */
#include "screens/LanguageController.h"

#include <array>

#include "engine/core/CloneRemap.h"
#include "foundation/localization/Localization.h"
#include "foundation/storage/PlayerPrefsAES.h"

namespace bombclear {

using PelPlugin::Localization::LanguageEnum;

namespace {

constexpr std::array<LanguageEnum, 5> kDropdownLanguages = {
    LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en, LanguageEnum::jp, LanguageEnum::kr};

// The stored choice as a language: unkonwn when absent or when it names no member.
LanguageEnum StoredLanguage() {
  const std::string stored = PelPlugin::Security::PlayerPrefsAES::GetString("_curLanguage");
  const auto parsed = PelPlugin::Localization::ParseLanguage(stored, true);
  // A successful parse is not enough: the value must also be a member of the enum before it is
  // used.
  if (!parsed || !PelPlugin::Localization::IsLanguageMember(*parsed)) return LanguageEnum::unkonwn;
  return *parsed;
}

}  // namespace

void LanguageController::Start() {
  if (!dropdown) return;
  engine::Ref<LanguageController> self(this);
  // The callback holds a Ref and tests it before use; the returned id is kept so that OnDestroy
  // can remove exactly this listener.
  listener_ = dropdown->onValueChanged().AddListener([self](int index) {
    if (self) self->ChooseLanguage(index);
  });
}

void LanguageController::OnDestroy() {
  if (dropdown) dropdown->onValueChanged().RemoveListener(listener_);
}

void LanguageController::RefreshLanguage() {
  curLanguage = StoredLanguage();
  if (curLanguage == LanguageEnum::unkonwn) curLanguage = PelPlugin::Localization::Localization::Language();
  if (curLanguage == LanguageEnum::unkonwn) curLanguage = LanguageEnum::en;
  const std::string name = PelPlugin::Localization::LanguageName(curLanguage);
  // If no name matches, curLanguage keeps the language just found and the drop-down stays on its
  // present entry.
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i] != name) continue;
    // Set without notifying, so that showing the entry does not come back through the listener as
    // a user's choice.
    if (dropdown) dropdown->SetValueWithoutNotify(static_cast<int>(i));
    return;
  }
}

void LanguageController::ChooseLanguage(int index) {
  if (index < 0 || index >= static_cast<int>(kDropdownLanguages.size())) return;
  curLanguage = kDropdownLanguages[static_cast<size_t>(index)];
}

void LanguageController::RemapReferences(const engine::CloneMap& map) {
  dropdown = engine::Remap(dropdown, map);
}

}  // namespace bombclear
