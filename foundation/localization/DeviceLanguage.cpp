/*
 * Finds the process locale in the environment and reduces its text to one of the supported
 * languages, comparing in lower case.
 */
#include "foundation/localization/DeviceLanguage.h"

#include <cstdlib>

namespace PelPlugin::Localization {
namespace {

// Changes ASCII letters only, so the result doesn't depend on the C locale.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

DeviceLanguage DeviceLanguage::Detect() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return {value, OfLocale(value)};
  }
  // No variable is set: the name stays empty and the language unkonwn.
  return {};
}

LanguageEnum DeviceLanguage::OfLocale(std::string_view locale) {
  const std::string text = Lowered(locale);
  // "zh_Hant_TW.UTF-8" splits into language "zh" and rest "hant_tw"; a bare "zh" has no separator,
  // so the rest is empty.
  const size_t end = text.find_first_of("_-.@");
  const std::string language = text.substr(0, end);
  // Region and script, without the code set and modifier: "tw", "hant_tw".
  std::string rest = end == std::string::npos ? std::string() : text.substr(end + 1);
  rest = rest.substr(0, rest.find_first_of(".@"));
  if (language == "zh") {
    for (const char* traditional : {"hant", "tw", "hk", "mo"}) {
      const size_t at = rest.find(traditional);
      if (at == std::string::npos) continue;
      const size_t after = at + std::char_traits<char>::length(traditional);
      // The match must be bounded by separators or the ends of the text, so that "tw" inside a
      // longer subtag doesn't count.
      const bool wholeWord = (at == 0 || rest[at - 1] == '_' || rest[at - 1] == '-') &&
                             (after == rest.size() || rest[after] == '_' || rest[after] == '-');
      if (wholeWord) return LanguageEnum::zht;
    }
    return LanguageEnum::zh;
  }
  if (language == "en") return LanguageEnum::en;
  if (language == "ja") return LanguageEnum::jp;
  if (language == "ko") return LanguageEnum::kr;
  return LanguageEnum::unkonwn;
}

}  // namespace PelPlugin::Localization
