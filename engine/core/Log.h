#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// The engine's log: information and error lines to stderr and, once a file is set, appended to
// it as well. Diagnostic lines are built like the game writes them, values run together:
// Log::Info("难度:", difficulty).
class Log {
 public:
  enum class Level { Info, Error };

  template <typename... Args>
  static void Info(const Args&... args) {
    Write(Level::Info, Concat(args...));
  }
  template <typename... Args>
  static void Error(const Args&... args) {
    Write(Level::Error, Concat(args...));
  }

  static void Write(Level level, std::string_view line);
  // Appends to `file` from now on (created if missing); an empty path stops writing to a file.
  static void SetFile(const std::filesystem::path& file);
  // Silences stderr (tests that expect errors); the file, if any, still gets every line.
  static void SetQuiet(bool quiet);

  // Observers see every line; tests use one to check what was logged.
  using Sink = void (*)(Level, std::string_view, void* user);
  static void SetSink(Sink sink, void* user);

  template <typename... Args>
  static std::string Concat(const Args&... args) {
    std::ostringstream out;
    (Append(out, args), ...);
    return out.str();
  }

 private:
  template <typename T>
  static void Append(std::ostringstream& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      out << (value ? "True" : "False");
    } else {
      out << value;
    }
  }
};

}  // namespace engine
