#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "foundation/localization/CompositeFormat.h"
#include "foundation/localization/LocalizedDict.h"

// Short forms of LocalizedDict::Ins().Localized, and the line-break mark of the tables.
class LocalizedUtil {
 public:
  // Stands for a line break inside table texts.
  static constexpr std::string_view NEWLINE_PLACEHOLDER = "$$$";

  static std::string T(std::string_view key) { return LocalizedDict::Ins().Localized(key); }
  static std::string T(std::string_view key, std::span<const PelPlugin::Localization::FormatArg> args) {
    return LocalizedDict::Ins().Localized(key, args);
  }
  // T("TIP_CHALLANGE", name), T("Tip_PUSH", name, 17): the arguments fill {0}, {1}, …
  template <class First, class... Rest>
  requires(std::convertible_to<First, PelPlugin::Localization::FormatArg> &&
           (std::convertible_to<Rest, PelPlugin::Localization::FormatArg> && ...)) static std::string
      T(std::string_view key, First&& first, Rest&&... rest) {
    const std::array<PelPlugin::Localization::FormatArg, 1 + sizeof...(Rest)> args{
        PelPlugin::Localization::FormatArg(std::forward<First>(first)),
        PelPlugin::Localization::FormatArg(std::forward<Rest>(rest))...};
    return LocalizedDict::Ins().Localized(key, args);
  }

  static std::string ToLocalized(std::string_view key) { return T(key); }
  template <class... Args>
  static std::string ToLocalized(std::string_view key, Args&&... args) {
    return T(key, std::forward<Args>(args)...);
  }

  // Every "$$$" becomes a carriage return and a line feed.
  static std::string RecoverNewLine(std::string_view text);
  // The inverse, for producing tables: "\r\n", then a lone "\r", then a lone "\n" become "$$$".
  static std::string ReplaceNewLine(std::string_view text);
};
