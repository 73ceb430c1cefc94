#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Records the error lines logged while it lives and keeps them off stderr.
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

 private:
  static void Record(Log::Level level, std::string_view line, void* self) {
    if (level == Log::Level::Error) static_cast<LogCapture*>(self)->errors_.emplace_back(line);
  }
  std::vector<std::string> errors_;
};

}  // namespace engine
