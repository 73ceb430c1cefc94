#pragma once

#include <string>
#include <string_view>

namespace PelPlugin::Localization {

// What number formatting needs of a culture. The five cultures of the game all write numbers the
// same way ("1,234.5"); the table still keeps them apart so that a culture with other separators
// needs one more row, not other code.
struct CultureInfo {
  std::string name;
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  int groupSize = 3;
  std::string negativeSign = "-";
  std::string nanSymbol = "NaN";
  std::string positiveInfinity = "\xE2\x88\x9E";  // ∞
  std::string negativeInfinity = "-\xE2\x88\x9E";

  // One of "zh-CN", "zh-TW", "en-US", "ja-JP", "ko-KR"; any other name gives "en-US".
  static const CultureInfo& Get(std::string_view name);
  static const CultureInfo& EnUs();

  // The culture texts are formatted in (set with the language, main thread only).
  static const CultureInfo& Current();
  static void SetCurrent(const CultureInfo& culture);
};

}  // namespace PelPlugin::Localization
