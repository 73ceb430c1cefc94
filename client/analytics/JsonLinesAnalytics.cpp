#include "client/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/assets/DataDirectory.h"
#include "engine/core/Log.h"

namespace PelPlugin {

using Data::Json::JObject;
using Data::Json::JObjectRef;
using Data::Json::Make;

namespace {

std::unique_ptr<AnalyticsService>& Chosen() {
  static std::unique_ptr<AnalyticsService> service;
  return service;
}

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool IsSymlink(const std::filesystem::path& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

AnalyticsService& AnalyticsService::Current() {
  std::unique_ptr<AnalyticsService>& service = Chosen();
  if (!service) service = std::make_unique<JsonLinesAnalytics>(std::filesystem::path());
  return *service;
}

void AnalyticsService::Use(std::unique_ptr<AnalyticsService> service) {
  Chosen() = std::move(service);
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path directory, std::uintmax_t maxBytes)
    : directory_(std::move(directory)), maxBytes_(maxBytes) {}

JObjectRef JsonLinesAnalytics::NewLine(const char* kind) const {
  JObjectRef line = Make<JObject>();
  line->Add("time", NowMillis());
  line->Add("kind", kind);
  return line;
}

void JsonLinesAnalytics::StartSession(const std::string& appId, const std::string& channelName) {
  JObjectRef line = NewLine("session_start");
  line->Add("appId", appId);
  line->Add("channel", channelName);
  Append(line);
}

void JsonLinesAnalytics::EndSession() {
  Append(NewLine("session_end"));
}

void JsonLinesAnalytics::SetAccount(const std::string& accountId) {
  JObjectRef line = NewLine("account");
  line->Add("id", accountId);
  Append(line);
}

void JsonLinesAnalytics::SetAccountName(const std::string& name) {
  JObjectRef line = NewLine("account_name");
  line->Add("name", name);
  Append(line);
}

void JsonLinesAnalytics::SendEvent(const std::string& eventId, const JObjectRef& params) {
  JObjectRef line = NewLine("event");
  line->Add("id", eventId);
  if (params) line->Add("params", Data::Json::JTokenRef(params));
  Append(line);
}

void JsonLinesAnalytics::Append(const JObjectRef& line) {
  const std::filesystem::path directory = directory_.empty() ? engine::DataDirectory::Get() : directory_;
  // Without a data directory (a test of screens, a tool) there is nowhere to keep lines.
  if (directory.empty()) return;
  const std::string text = line->ToString() + "\n";
  const std::filesystem::path file = directory / FILE_NAME;
  const std::filesystem::path rotated = directory / ROTATED_FILE_NAME;
  if (IsSymlink(file) || IsSymlink(rotated)) {
    engine::Log::Error("[Analytics] ", file.string(),
                       " or its rotated file is a symbolic link; the line is dropped");
    return;
  }
  std::error_code error;
  const std::uintmax_t size =
      std::filesystem::exists(file, error) ? std::filesystem::file_size(file, error) : 0;
  // Whether this line starts a file, whose name then has to reach the disk as well.
  bool newFile = size == 0;
  if (!error && size > 0 && size + text.size() > maxBytes_) {
    // rename() replaces the older rotated file in one step.
    if (std::rename(file.c_str(), rotated.c_str()) != 0) {
      engine::Log::Error("[Analytics] cannot rotate ", file.string(), ": ", std::strerror(errno));
    } else {
      newFile = true;
    }
  }
  const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    engine::Log::Error("[Analytics] cannot open ", file.string(), ": ", std::strerror(errno));
    return;
  }
  // One write of the whole line: appends are atomic with respect to other appends, and a kill
  // cannot split a line that a single write() delivered.
  const ssize_t written = write(fd, text.data(), text.size());
  if (written != static_cast<ssize_t>(text.size())) {
    engine::Log::Error("[Analytics] cannot write ", file.string(), ": ",
                       written < 0 ? std::strerror(errno) : "short write");
  }
  if (fsync(fd) != 0)
    engine::Log::Error("[Analytics] cannot flush ", file.string(), ": ", std::strerror(errno));
  close(fd);
  // One directory sync makes both the rotation's rename and the new file's name durable.
  if (newFile) SyncDirectory(directory);
}

}  // namespace PelPlugin
