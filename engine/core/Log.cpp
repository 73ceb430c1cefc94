/*
 * Sends each log line to stderr unless quiet, then to the open file with a local timestamp, then
 * to the sink. The setters and Write share one state object. Lines written before SetFile never
 * reach the file.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace engine {
namespace {

struct LogState {
  std::ofstream file;
  bool quiet = false;
  Log::Sink sink = nullptr;
  void* sinkUser = nullptr;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

void Log::Write(Level level, std::string_view line) {
  LogState& state = State();
  const char* tag = level == Level::Error ? "E" : "I";
  if (!state.quiet) {
    // A string_view need not end in a null, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
  }
  if (state.file.is_open()) {
    state.file << Timestamp() << " [" << tag << "] " << line << '\n';
    state.file.flush();  // a crash right after must not lose the line that explains it
  }
  if (state.sink != nullptr) state.sink(level, line, state.sinkUser);
}

void Log::SetFile(const std::filesystem::path& file) {
  LogState& state = State();
  // open() fails on a stream that still has a file.
  state.file.close();
  if (file.empty()) return;
  state.file.open(file, std::ios::app);
  if (!state.file) {
    state.file.close();
    // The file is closed here, so this reaches only stderr and the sink.
    Write(Level::Error, "cannot open log file " + file.string());
  }
}

void Log::SetQuiet(bool quiet) {
  State().quiet = quiet;
}

void Log::SetSink(Sink sink, void* user) {
  State().sink = sink;
  State().sinkUser = user;
}

}  // namespace engine
