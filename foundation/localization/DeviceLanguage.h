#pragma once

#include <string>
#include <string_view>

#include "foundation/localization/LanguageEnum.h"

namespace PelPlugin::Localization {

// The language the device is set to, as the process locale says: the first non-empty one of
// LC_ALL, LC_MESSAGES and LANG ("zh_TW.UTF-8"), in the order the C library consults them.
struct DeviceLanguage {
  std::string platformName;  // the locale text as found, empty when none is set
  LanguageEnum language = LanguageEnum::unkonwn;

  static DeviceLanguage Detect();
  // Chinese written in traditional characters (zh_TW, zh_HK, zh_MO, zh_Hant…) → zht, other
  // Chinese → zh, English → en, Japanese → jp, Korean → kr, anything else → unkonwn.
  static LanguageEnum OfLocale(std::string_view locale);
};

}  // namespace PelPlugin::Localization
