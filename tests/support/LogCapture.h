#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Records the lines logged while it lives (the error lines apart) and keeps them off stderr.
class LogCapture {
 public:
  LogCapture() {
    Log::SetQuiet(true);
    Log::SetSink(&LogCapture::Record, this);
  }
  ~LogCapture() {
    Log::SetSink(nullptr, nullptr);
    Log::SetQuiet(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Errors() const { return errors_; }
  // Every line, errors included, in the order logged.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  static void Record(Log::Level level, std::string_view line, void* self) {
    auto* capture = static_cast<LogCapture*>(self);
    capture->lines_.emplace_back(line);
    if (level == Log::Level::Error) capture->errors_.emplace_back(line);
  }
  std::vector<std::string> errors_;
  std::vector<std::string> lines_;
};

}  // namespace engine
