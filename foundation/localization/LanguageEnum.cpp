/*
 * Converts languages to and from text through one table of members and names. LanguageName and
 * ParseLanguage mirror each other: a value without a name is written as a decimal number, which
 * parses back to the same value.
 */
#include "foundation/localization/LanguageEnum.h"

#include <array>
#include <charconv>
#include <utility>

namespace PelPlugin::Localization {
namespace {

// These strings are also folder names and stored choices, so changing one breaks both.
constexpr std::array<std::pair<LanguageEnum, std::string_view>, 6> kMembers{{
    {LanguageEnum::unkonwn, "unkonwn"},
    {LanguageEnum::zh, "zh"},
    {LanguageEnum::zht, "zht"},
    {LanguageEnum::en, "en"},
    {LanguageEnum::jp, "jp"},
    {LanguageEnum::kr, "kr"},
}};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case folding covers ASCII letters only; the lengths must match first, so a prefix is never
// accepted.
bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ignoreCase ? Lower(a[i]) != Lower(b[i]) : a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

std::string LanguageName(LanguageEnum language) {
  for (const auto& [member, name] : kMembers) {
    if (member == language) return std::string(name);
  }
  return std::to_string(static_cast<int32_t>(language));
}

bool IsLanguageMember(LanguageEnum language) {
  for (const auto& member : kMembers) {
    if (member.first == language) return true;
  }
  return false;
}

std::optional<LanguageEnum> ParseLanguage(std::string_view text, bool ignoreCase) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  for (const auto& [member, name] : kMembers) {
    if (SameName(text, name, ignoreCase)) return member;
  }
  // A number stands for the value itself; a leading '+' is accepted like a '-'.
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  // Without this check "+-5" would lose its plus sign and be read as -5.
  if (digits.size() != text.size() && !digits.empty() && digits.front() == '-') return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed and fit 32 bits: "12x", "+" and "9999999999" all give nothing.
  // "7" is accepted although no member has that value.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return static_cast<LanguageEnum>(value);
}

}  // namespace PelPlugin::Localization
