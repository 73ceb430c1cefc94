/*
 * Keeps a fixed table of cultures that differ only in name, plus one current culture that starts
 * as a copy of en-US.
 */
#include "foundation/localization/CultureInfo.h"

#include <array>

namespace PelPlugin::Localization {
namespace {

CultureInfo Make(const char* name) {
  CultureInfo culture;
  culture.name = name;
  return culture;
}

const std::array<CultureInfo, 5>& Table() {
  static const std::array<CultureInfo, 5> table{Make("en-US"), Make("zh-CN"), Make("zh-TW"), Make("ja-JP"),
                                                Make("ko-KR")};
  return table;
}

CultureInfo& CurrentSlot() {
  // A copy, so SetCurrent overwrites this slot and leaves the table rows untouched.
  static CultureInfo current = Table()[0];
  return current;
}

}  // namespace

const CultureInfo& CultureInfo::Get(std::string_view name) {
  for (const CultureInfo& culture : Table()) {
    if (culture.name == name) return culture;
  }
  // Row 0 must stay en-US: this fallback, EnUs() and the initial current culture all index it.
  return Table()[0];
}

const CultureInfo& CultureInfo::EnUs() {
  return Table()[0];
}

const CultureInfo& CultureInfo::Current() {
  return CurrentSlot();
}

void CultureInfo::SetCurrent(const CultureInfo& culture) {
  CurrentSlot() = culture;
}

}  // namespace PelPlugin::Localization
