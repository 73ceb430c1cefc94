/*
 * Works out visibility once, at wake, from the current language, and applies it to the listed
 * objects or to its own.
 */
#include "foundation/localization/ShowByLang.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "foundation/localization/Localization.h"

namespace PelPlugin::Localization {

void ShowByLang::Awake() {
  const bool match = std::find(langs.begin(), langs.end(), Localization::Language()) != langs.end();
  // With an empty `langs` nothing matches, so `show` hides the objects and its absence shows them.
  const bool visible = show ? match : !match;
  if (Targets.empty()) {
    gameObject().SetActive(visible);
    return;
  }
  for (engine::GameObject* target : Targets) {
    if (target != nullptr) target->SetActive(visible);
  }
}

void ShowByLang::RemapReferences(const engine::CloneMap& map) {
  // Targets inside the copied tree become their copies; others stay as they are.
  for (engine::GameObject*& target : Targets) {
    if (engine::GameObject* copy = map.Find(target)) target = copy;
  }
}

}  // namespace PelPlugin::Localization
