#include "engine/assets/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path& Current() {
  static std::filesystem::path dir;
  return dir;
}

// An unset variable and an empty one mean the same: not given.
std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path Choose(const std::optional<std::filesystem::path>& commandLine) {
  if (commandLine && !commandLine->empty()) return *commandLine;
  if (auto dir = FromEnvironment("BOMBCLEAR_DATA_DIR")) return *dir;
  // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "bombclear";
  if (auto home = FromEnvironment("HOME")) return *home / ".local" / "share" / "bombclear";
  throw std::runtime_error(
      "no data directory: give --data-dir, or set BOMBCLEAR_DATA_DIR, XDG_DATA_HOME or HOME");
}

}  // namespace

std::filesystem::path DataDirectory::Resolve(const std::optional<std::filesystem::path>& commandLine) {
  Set(Choose(commandLine));
  return Get();
}

void DataDirectory::Set(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    throw std::runtime_error("cannot create the data directory " + dir.string() + ": " + error.message());
  }
  // create_directories reports success when the path already exists, even as a plain file.
  if (!std::filesystem::is_directory(dir, error)) {
    throw std::runtime_error("the data directory " + dir.string() + " exists but is not a directory");
  }
  Current() = dir;
}

const std::filesystem::path& DataDirectory::Get() {
  return Current();
}

}  // namespace engine
