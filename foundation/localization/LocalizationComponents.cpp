/*
 * Registers two components with the template loader, each with a function that fills a new
 * component from its template fields. Plain values are copied at once, while object references are
 * queued as pending setters that fill their slots when they run.
 */
#include "foundation/localization/LocalizationComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "foundation/localization/ShowByLang.h"
#include "foundation/localization/TextHelper.h"

namespace PelPlugin::Localization {

void RegisterLocalizationComponents() {
  using engine::ComponentRegistry;
  using engine::TemplateFields;
  static bool registered = false;
  if (registered) return;
  registered = true;

  ComponentRegistry::Register<PelLocalization::TextHelper>(
      "TextHelper", [](PelLocalization::TextHelper& helper, TemplateFields& f) {
        helper.Key = f.String("Key");
        helper.OriginStringValue = f.String("OriginStringValue");
      });
  ComponentRegistry::Register<ShowByLang>("ShowByLang", [](ShowByLang& byLang, TemplateFields& f) {
    for (const std::string& name : f.Strings("langs")) {
      if (auto language = ParseLanguage(name)) {
        // An unreadable name is logged and skipped; the remaining names still count.
        byLang.langs.push_back(*language);
      } else {
        engine::Log::Error("template ", f.templatePath(), ": ShowByLang names no language \"", name, "\"");
      }
    }
    byLang.show = f.Bool("show", byLang.show);
    ShowByLang* target = &byLang;
    for (const std::string& path : f.Strings("Targets")) {
      // Reserves the slot now, so Targets keeps the template's order. The setter captures the
      // index because later push_backs may move the elements; the component itself must stay at
      // its address until the setter has run.
      target->Targets.push_back(nullptr);
      const size_t slot = target->Targets.size() - 1;
      f.pending().push_back(
          {path, "Targets", [target, slot](engine::GameObject* object) { target->Targets[slot] = object; }});
    }
  });
}

}  // namespace PelPlugin::Localization
