#pragma once

namespace PelPlugin::Localization {

// Lets templates name "TextHelper" ({"Key", "OriginStringValue"}) and "ShowByLang" ({"langs": [member
// names], "show", "Targets": [object paths in the template]}). Idempotent.
void RegisterLocalizationComponents();

}  // namespace PelPlugin::Localization
