/*
 * Connects the dialog classes to the templates that describe them. For a component type it
 * registers a name and, where there are fields to fill, a reader that copies plain values at once
 * and hands over setters for references to other objects. A second block binds handler methods to
 * the action names that buttons use. The strings here must match the templates, so renaming a C++
 * member does not require a template change, but changing a string does.
 */
#include "screens/DialogComponents.h"

#include <functional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystemActions.h"
#include "foundation/localization/LocalizationComponents.h"
#include "screens/GameOverBoard.h"
#include "screens/GuideBoard.h"
#include "screens/LanguageController.h"
#include "screens/LanguageItem.h"
#include "screens/PauseBoard.h"
#include "screens/SettingToggle.h"
#include "screens/SettingsBoard.h"
#include "screens/SettingsOutBoard.h"
#include "screens/WatchAdVideoBoard.h"

namespace bombclear {
namespace {

using engine::ComponentRegistry;
using engine::GameObject;
using engine::TemplateFields;
using engine::UIActions;

// Binds `target` to the component of type C on the object the template names under `key`.
template <typename C>
void ComponentField(TemplateFields& f, const char* key, engine::Ref<C>& target) {
  // The setter captures the field itself by reference, not a copy, so the component must stay at
  // the same address until the setter has run. If the object has no component of type C, the field
  // receives whatever GetComponent returns for that case.
  f.Reference(key, [&target](GameObject* o) { target = o->GetComponent<C>(); });
}

// SettingsBoard and SettingsOutBoard share no base here; the template works for both because they
// use the same three member names. A dialog lacking one of them fails to compile.
template <typename Dialog>
std::function<void(Dialog&, TemplateFields&)> SettingsDialogReader() {
  return [](Dialog& dialog, TemplateFields& f) {
    ComponentField(f, "soundToggle", dialog.soundToggle);
    ComponentField(f, "pushToggle", dialog.pushToggle);
    ComponentField(f, "languageController", dialog.languageController);
  };
}

}  // namespace

void RegisterDialogComponents() {
  static bool registered = false;
  // The flag is set before the registrations start, so a later call returns without registering
  // the same names twice.
  if (registered) return;
  registered = true;
  PelPlugin::Localization::RegisterLocalizationComponents();  // the dialogs' labels are TextHelpers

  ComponentRegistry::Register<SettingToggle>("SettingToggle", [](SettingToggle& toggle, TemplateFields& f) {
    // The toggle's current value is the default, so a template that leaves out "difficult" keeps
    // what the class initialised. The integer is cast without a range check and must therefore
    // match an enumerator of GameDifficult.
    toggle.difficult = static_cast<GameDifficult>(f.Int("difficult", static_cast<int>(toggle.difficult)));
    f.Reference("onNode", [&toggle](GameObject* o) { toggle.onNode = o; });
    f.Reference("offNode", [&toggle](GameObject* o) { toggle.offNode = o; });
  });
  ComponentRegistry::Register<LanguageController>("LanguageController",
                                                  [](LanguageController& controller, TemplateFields& f) {
                                                    ComponentField(f, "dropdown", controller.dropdown);
                                                    controller.languages = f.Strings("languages");
                                                  });
  ComponentRegistry::Register<LanguageItem>("LanguageItem", [](LanguageItem& item, TemplateFields& f) {
    ComponentField(f, "toggle", item.toggle);
    ComponentField(f, "text", item.text);
  });

  // PauseBoard has no reader: its template supplies no fields through this registration, just the
  // type and the two actions bound below.
  ComponentRegistry::Register<PauseBoard>("PauseBoard");
  ComponentRegistry::Register<SettingsBoard>("SettingsBoard", SettingsDialogReader<SettingsBoard>());
  ComponentRegistry::Register<SettingsOutBoard>("SettingsOutBoard", SettingsDialogReader<SettingsOutBoard>());
  ComponentRegistry::Register<GameOverBoard>("GameOverBoard", [](GameOverBoard& board, TemplateFields& f) {
    ComponentField(f, "resultText", board.resultText);
    ComponentField(f, "bestTimeText", board.bestTimeText);
  });
  ComponentRegistry::Register<WatchAdVideoBoard>(
      "WatchAdVideoBoard",
      [](WatchAdVideoBoard& board, TemplateFields& f) { ComponentField(f, "closeBtn", board.closeBtn); });
  ComponentRegistry::Register<GuideBoard>("GuideBoard", [](GuideBoard& guide, TemplateFields& f) {
    const std::vector<std::string> pages = f.Strings("guides");
    // The list gets its full size before any setter exists, because setters write by index. Three
    // names give slots 0, 1 and 2, and the page order follows the template whatever order the
    // setters run in. The lambda keeps i by value, since the loop variable is gone by then.
    guide.guides.resize(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      f.pending().push_back({pages[i], "guides", [&guide, i](GameObject* o) { guide.guides[i] = o; }});
    }
  });

  // An action is found by its type name and method name together, which is why two dialogs can
  // both offer "OnBackClick" and "OnOKClick".
  UIActions::Register<PauseBoard>("PauseBoard", "OnBackClick", &PauseBoard::OnBackClick);
  UIActions::Register<PauseBoard>("PauseBoard", "OnNewGameClick", &PauseBoard::OnNewGameClick);
  UIActions::Register<SettingsBoard>("SettingsBoard", "OnOKClick", &SettingsBoard::OnOKClick);
  UIActions::Register<SettingsBoard>("SettingsBoard", "OnBackClick", &SettingsBoard::OnBackClick);
  UIActions::Register<SettingsOutBoard>("SettingsOutBoard", "OnOKClick", &SettingsOutBoard::OnOKClick);
  UIActions::Register<SettingsOutBoard>("SettingsOutBoard", "OnBackClick", &SettingsOutBoard::OnBackClick);
  UIActions::Register<GameOverBoard>("GameOverBoard", "OnRefreshGameClick",
                                     &GameOverBoard::OnRefreshGameClick);
  UIActions::Register<GameOverBoard>("GameOverBoard", "OnNewGame", &GameOverBoard::OnNewGame);
  UIActions::Register<WatchAdVideoBoard>("WatchAdVideoBoard", "OnClickWatchAD",
                                         &WatchAdVideoBoard::OnClickWatchAD);
  UIActions::Register<WatchAdVideoBoard>("WatchAdVideoBoard", "ClosePanelDonotAD",
                                         &WatchAdVideoBoard::ClosePanelDonotAD);
  UIActions::Register<GuideBoard>("GuideBoard", "OnClick", &GuideBoard::OnClick);
}

}  // namespace bombclear
