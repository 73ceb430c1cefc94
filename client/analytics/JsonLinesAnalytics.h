#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/analytics/AnalyticsService.h"

namespace PelPlugin {

// The desktop's analytics service: every session start and end, account and event becomes one
// line of JSON appended to "analytics.jsonl" in a directory (the data directory), for example
//   {"time":1700000000123,"kind":"event","id":"开局","params":{"level":2}}
// with "kind" one of "session_start" (with "appId", "channel"), "session_end", "account" ("id"),
// "account_name" ("name") and "event" ("id", "params" when there are any), and "time" the
// device clock in Unix milliseconds. Each line is written with one append and flushed to disk
// before the call returns, so a kill loses no line and never leaves half of one. A file that would
// pass `maxBytes` with the next line is first renamed to "analytics.1.jsonl" (replacing the one
// before), so the two files together stay below twice the limit. A symbolic link in the place of
// either file is neither followed nor replaced: the line is dropped with an error logged. Without a
// directory (none was chosen) lines are dropped.
class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  static constexpr const char* ROTATED_FILE_NAME = "analytics.1.jsonl";
  static constexpr std::uintmax_t DEFAULT_MAX_BYTES = std::uintmax_t{1} << 20;

  // An empty `directory`: the data directory chosen at the time of each line.
  explicit JsonLinesAnalytics(std::filesystem::path directory, std::uintmax_t maxBytes = DEFAULT_MAX_BYTES);

  void StartSession(const std::string& appId, const std::string& channelName) override;
  void EndSession() override;
  void SetAccount(const std::string& accountId) override;
  void SetAccountName(const std::string& name) override;
  void SendEvent(const std::string& eventId, const Data::Json::JObjectRef& params) override;

 private:
  void Append(const Data::Json::JObjectRef& line);
  Data::Json::JObjectRef NewLine(const char* kind) const;

  std::filesystem::path directory_;
  std::uintmax_t maxBytes_;
};

}  // namespace PelPlugin
