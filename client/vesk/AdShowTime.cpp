/*
 * Turns the configured hiding window into a list of weekdays and an hour range, and tests a moment
 * against both. The constructor checks the input and fills weekDays; IsShow reads the clock and
 * leaves the decision to IsShowAt. Rejected input leaves weekDays empty, so no day matches and ads
 * show.
 */
#include "client/vesk/AdShowTime.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"

namespace PelPlugin {
namespace {

// The position of a day in allWeekDays, or -1.
int Position(int32_t day) {
  const auto& week = AdShowTime::allWeekDays;
  const auto found = std::find(week.begin(), week.end(), day);
  return found == week.end() ? -1 : static_cast<int>(found - week.begin());
}

}  // namespace

AdShowTime::AdShowTime(const Data::Json::JArrayRef& hideTime) {
  // Anything but a two-element array becomes null, so the reads of elements 0 and 1 below stay in
  // range and one test of the four values catches every wrong shape.
  const auto pair = [](const Data::Json::JArrayRef& array) -> Data::Json::JArrayRef {
    return array && array->Count() == 2 ? array : nullptr;
  };
  const auto days = pair(hideTime) ? pair(hideTime->operator[](0)->GetArray()) : nullptr;
  const auto hours = pair(hideTime) ? pair(hideTime->operator[](1)->GetArray()) : nullptr;
  const auto start = days ? days->operator[](0)->GetInt() : std::nullopt;
  const auto end = days ? days->operator[](1)->GetInt() : std::nullopt;
  const auto from = hours ? hours->operator[](0)->GetInt() : std::nullopt;
  const auto to = hours ? hours->operator[](1)->GetInt() : std::nullopt;
  if (!start || !end || !from || !to) {
    engine::Log::Error(
        "[AdModule] AdHideTime is not [[StartDay, EndDay], [StartHour, EndHour]]; nothing is hidden");
    return;
  }
  StartDay = *start;
  EndDay = *end;
  StartHour = *from;
  EndHour = *to;
  const int s = Position(StartDay);
  const int e = Position(EndDay);
  if (s < 0 || e < 0) {
    engine::Log::Error("[AdModule] AdHideTime names a weekday outside 0 to 6; nothing is hidden");
    return;
  }
  // Positions run from Monday (0) to Sunday (6), so a range wraps when it crosses from Sunday to
  // Monday: days 6 to 1 give s = 5, e = 0 and weekDays {1, 6, 0}. Days 5 to 0 give s = 4, e = 6
  // and need no wrap.
  if (e < s) {
    for (int i = 0; i <= e; ++i) weekDays.push_back(allWeekDays[static_cast<size_t>(i)]);
    for (int i = s; i <= 6; ++i) weekDays.push_back(allWeekDays[static_cast<size_t>(i)]);
  } else {
    for (int i = s; i <= e; ++i) weekDays.push_back(allWeekDays[static_cast<size_t>(i)]);
  }
}

bool AdShowTime::IsShow() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return IsShowAt(local.tm_wday, local.tm_hour);
}

bool AdShowTime::IsShowAt(int32_t weekday, int32_t hour) const {
  const bool inDays = std::find(weekDays.begin(), weekDays.end(), weekday) != weekDays.end();
  // Hours 20 to 22 hide 20 and 21; equal hours hide nothing.
  return !(inDays && StartHour <= hour && hour < EndHour);
}

}  // namespace PelPlugin
