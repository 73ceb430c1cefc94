#pragma once

#include <cstdint>
#include <vector>

#include "foundation/json/JArray.h"

namespace PelPlugin {

// The weekly window in which the publisher hides its house ads, from the server configuration's
// "AdHideTime": [[StartDay, EndDay], [StartHour, EndHour]], days 0 = Sunday … 6 = Saturday, hours of
// local time with StartHour included and EndHour excluded. A window may wrap past Sunday (5 to 0 is
// Friday to Sunday). An array of another shape, or a day outside 0 to 6, hides nothing (logged).
class AdShowTime {
 public:
  explicit AdShowTime(const Data::Json::JArrayRef& hideTime);

  int32_t StartDay = 0;
  int32_t EndDay = 0;
  int32_t StartHour = 0;
  int32_t EndHour = 0;
  std::vector<int32_t> weekDays;  // the days of the window
  static inline const std::vector<int32_t> allWeekDays = {1, 2, 3, 4, 5, 6, 0};

  // Whether house ads may be shown now, in local time.
  bool IsShow() const;
  // The same for a weekday (0 = Sunday) and an hour (0 to 23).
  bool IsShowAt(int32_t weekday, int32_t hour) const;
};

}  // namespace PelPlugin
