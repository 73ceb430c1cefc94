/*
 * Prepares local notifications and hands them, with their due time in Unix milliseconds, to the
 * current client's native module. The constructor loads the names, Init cancels old schedules and
 * Ready puts one daily record in the list; nothing is scheduled before Register or Send. Without a
 * client or its native module, scheduling and cancelling do nothing.
 */
#include "client/notification/NotificationModule.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/json/JArray.h"
#include "foundation/json/JToken.h"
#include "foundation/localization/LocalizedUtil.h"

namespace PelPlugin {

namespace {

NativeModule* CurrentNative() {
  return Client::Ins ? Client::Ins->Native.get() : nullptr;
}

std::vector<std::string> ReadPushNames() {
  const auto file = engine::Resources::ContentDirectory() / NotificationModule::PUSH_NAMES_FILE;
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Data::Json::JTokenRef parsed = Data::Json::JToken::OptParse(text, Data::Json::JTokenRef());
  Data::Json::JArrayRef names = parsed ? parsed->GetArray() : Data::Json::JArrayRef();
  std::vector<std::string> out;
  if (names) {
    for (const auto& name : *names) {
      // An entry that yields no string is skipped, so one wrong element does not cost the other
      // names.
      if (auto value = name->GetString()) out.push_back(*value);
    }
  }
  if (out.empty()) engine::Log::Error("[Notification] no challenger names in ", file.string());
  return out;
}

}  // namespace

std::chrono::system_clock::time_point NotificationTime::ToDateTime() {
  const auto now = std::chrono::system_clock::now();
  // The delay wins over the time of day: Hour 19 with AddSecond 30 means thirty seconds from now,
  // and the -1 fields stay unfilled.
  if (AddSecond != 0) return now + std::chrono::seconds(AddSecond);
  const std::time_t nowT = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&nowT, &local);
  // Written back to the record, so the first call settles the time: made at 14:20 with all fields
  // at -1, it gives 14:00:00, and later calls keep hour 14.
  if (Hour == -1) Hour = local.tm_hour;
  if (Minute == -1) Minute = 0;
  if (Second == -1) Second = 0;
  local.tm_hour = Hour;
  local.tm_min = Minute;
  local.tm_sec = Second;
  local.tm_isdst = -1;  // whatever the zone's rule is on that day
  // mktime normalises values out of range, so Hour 25 becomes 01:00 tomorrow.
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

int64_t NotificationTime::ToTimeMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(ToDateTime().time_since_epoch()).count();
}

NotificationModule::NotificationModule() : pushNames(ReadPushNames()) {}

void NotificationModule::Init(std::function<void()> cb) {
  Clean();
  cb();
}

void NotificationModule::Ready() {
  if (pushNames.empty()) return;
  // Relies on Range leaving out its upper bound: 24 names need an index from 0 to 23.
  const std::string& name =
      pushNames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pushNames.size())))];
  auto info = std::make_shared<NotificationInfo>();
  info->Title = LocalizedUtil::T("TIP_CHALLANGE", name);
  info->Message = LocalizedUtil::T("Tip_PUSH", name, engine::Random::Range(12, 31));
  info->Time.Hour = 19;
  info->Time.Minute = 0;
  AddRepeat(std::move(info));
}

void NotificationModule::AddRepeat(std::shared_ptr<NotificationInfo> info) {
  // Compares pointers, not contents, so two separate records with equal texts are both kept.
  if (!info || std::find(RepeatDayMessage.begin(), RepeatDayMessage.end(), info) != RepeatDayMessage.end())
    return;
  RepeatDayMessage.push_back(std::move(info));
}

void NotificationModule::Register() {
  // The list stays as it is, so this can run again after Clean. Time is passed by reference, and
  // the fields filled in while scheduling remain in the record.
  for (const auto& info : RepeatDayMessage) Schedule(info->Title, info->Message, info->Time, true);
}

void NotificationModule::Send(const std::shared_ptr<NotificationInfo>& info) {
  if (info) Schedule(info->Title, info->Message, info->Time, false);
}

void NotificationModule::Clean() {
  if (NativeModule* native = CurrentNative()) native->CleanNotification();
}

void NotificationModule::Schedule(const std::string& title, const std::string& message,
                                  NotificationTime& time, bool isRepeatDay) {
  if (NativeModule* native = CurrentNative())
    native->LocalNotification(title, message, time.ToTimeMillis(), isRepeatDay);
}

}  // namespace PelPlugin
