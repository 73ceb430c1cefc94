#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PelPlugin::Localization {

// The display languages. The member names double as resource folder names and as the stored form
// of the player's choice; the values are fixed and compared as numbers.
enum class LanguageEnum : int32_t {
  unkonwn = 0,
  zh = 1000,
  zht = 1001,
  en = 2000,
  jp = 5000,
  kr = 6000,
};

// The member name ("zh"); a value outside the enumeration gives its decimal text.
std::string LanguageName(LanguageEnum language);

bool IsLanguageMember(LanguageEnum language);

// Reads a member name, surrounding white space ignored; a decimal number is taken as the value
// (even one that names no member). Nothing when the text is neither.
std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase = false);

}  // namespace PelPlugin::Localization
