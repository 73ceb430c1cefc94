#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/localization/LanguageEnum.h"

namespace PelPlugin::Localization {

using LanguageChange = std::function<void(LanguageEnum oldLanguage, LanguageEnum newLanguage)>;

// The current display language, its formatting culture and its resource folder.
class Localization {
 public:
  static void Init(LanguageEnum language);

  static LanguageEnum Language();
  // Logs the change, selects the language's culture for formatting (en-US for a language without
  // one) and tells the subscribers. Loaded tables and resources stay as they are.
  static void SetLanguage(LanguageEnum language);

  // Language → culture name, for the five languages.
  static const std::map<LanguageEnum, std::string>& CultureInfos();
  // Language → resource folder prefix: "zh/" and so on, and "" for unkonwn (the common folder).
  static const std::map<LanguageEnum, std::string>& LanguagePath();

  // The folder prefix of the current language. A value outside the enumeration has no folder:
  // it logs an error and uses the common folder.
  static std::string CurrentPath();
  static std::string ConvertAssetPath(const std::string& path);

  // The language this installation prefers: the packaged "language.txt" when it names one (a
  // member name or a number), else the device's language.
  static LanguageEnum SystemLang();

  // OnLanguageChanged: subscribers are called with (old, new) on every change.
  static int AddLanguageChanged(LanguageChange listener);
  static void RemoveLanguageChanged(int id);
};

}  // namespace PelPlugin::Localization
