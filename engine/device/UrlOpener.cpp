#include "engine/device/UrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

std::string& ProgramOverride() {
  static std::string program;
  return program;
}

// Openers started earlier and not yet collected. Each Open collects those that have ended, so they
// do not linger as zombies; the process does not wait for them.
std::vector<pid_t>& Started() {
  static std::vector<pid_t> started;
  return started;
}

void CollectEnded() {
  auto& started = Started();
  std::erase_if(started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

std::string UrlOpener::Program() {
  if (!ProgramOverride().empty()) return ProgramOverride();
  if (const char* fromEnv = std::getenv("BOMBCLEAR_URL_OPENER"); fromEnv != nullptr && *fromEnv != '\0') {
    return fromEnv;
  }
  return "xdg-open";
}

void UrlOpener::SetProgram(std::string program) {
  ProgramOverride() = std::move(program);
}

bool UrlOpener::Open(const std::string& url) {
  CollectEnded();
  const std::string program = Program();
  std::string arg0 = program;
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("cannot start ", program, " to open an address: ", std::strerror(error));
    return false;
  }
  Started().push_back(pid);
  return true;
}

}  // namespace engine
