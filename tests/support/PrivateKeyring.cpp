/*
 * Starts a session bus, reads its address from a pipe, starts the keyring daemon on that bus and
 * polls until it owns its name there. The steps depend on each other in that order, and a failed
 * one sets error_ and returns instead of throwing, so the destructor still runs and stops whatever
 * had started. The helpers build the environment and argument arrays for posix_spawnp and read the
 * children's answers.
 */
#include "tests/support/PrivateKeyring.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace support {
namespace {

// The environment of this process with the daemons' directories moved into `home`.
std::vector<std::string> DaemonEnvironment(const std::filesystem::path& home, const std::string& bus) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    // The old entries are dropped rather than followed by new ones, since a lookup commonly takes
    // the first of two entries with the same name.
    if (entry.starts_with("HOME=") || entry.starts_with("XDG_") ||
        entry.starts_with("DBUS_SESSION_BUS_ADDRESS="))
      continue;
    env.push_back(entry);
  }
  env.push_back("HOME=" + home.string());
  env.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
  env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  env.push_back("XDG_RUNTIME_DIR=" + (home / "run").string());
  // Empty for the bus daemon itself, which has no address until it runs.
  if (!bus.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
  return env;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged until the spawn. The
// closing null marks the end of the array, as posix_spawnp requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads one line from `fd`, waiting at most `timeout`.
std::string ReadLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (line.empty() || line.back() != '\n') {
    // The end is fixed once and each poll gets only the time left, so a slow trickle of bytes
    // cannot stretch the timeout. On timeout, end of output or error, whatever has arrived is
    // returned, possibly nothing.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    line += c;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

// Whether the bus has an owner of "org.freedesktop.secrets", asked with dbus-send.
bool NameOwned(std::vector<std::string> env) {
  std::vector<std::string> args = {"dbus-send",
                                   "--session",
                                   "--print-reply",
                                   "--dest=org.freedesktop.DBus",
                                   "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus.NameHasOwner",
                                   "string:org.freedesktop.secrets"};
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "dbus-send", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process holds the writing end, the read loop below would never see the end of the
  // output.
  close(out[1]);
  std::string reply;
  if (spawned == 0) {
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) reply.append(buffer, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(out[0]);
  // When dbus-send cannot be started or gets no answer, the reply lacks this text and the name
  // counts as not owned.
  return reply.find("boolean true") != std::string::npos;
}

}  // namespace

PrivateKeyring::PrivateKeyring() {
  for (const char* sub : {"data", "config", "cache", "run"}) std::filesystem::create_directories(home_ / sub);
  // A runtime directory is expected to be accessible to its owner alone.
  std::filesystem::permissions(home_ / "run", std::filesystem::perms::owner_all);

  int out[2];
  if (pipe(out) != 0) {
    error_ = "pipe failed";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Without forking, bus_ stays the pid of the daemon itself, which the destructor signals and
  // reaps. The address goes to descriptor 1, which is the pipe.
  std::vector<std::string> args = {"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   "--print-address=1"};
  std::vector<std::string> env = DaemonEnvironment(home_.Path(), "");
  auto argv = Pointers(args);
  auto envp = Pointers(env);
  const int spawned = posix_spawnp(&bus_, "dbus-daemon", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    bus_ = -1;
    error_ = "dbus-daemon cannot be started";
    return;
  }
  address_ = ReadLine(out[0], std::chrono::seconds(10));
  close(out[0]);
  if (address_.empty()) {
    error_ = "dbus-daemon printed no address";
    return;
  }

  // The keyring daemon reads the login password from its standard input and creates or unlocks the
  // login collection with it; it stays in the foreground, so it is ours to stop.
  int in[2];
  if (pipe(in) != 0) {
    error_ = "pipe failed";
    return;
  }
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  // The child must not keep the writing end of its own standard input, or it would never see the
  // input end.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> keyringArgs = {"gnome-keyring-daemon", "--foreground", "--unlock",
                                          "--components=secrets"};
  std::vector<std::string> keyringEnv = DaemonEnvironment(home_.Path(), address_);
  auto kargv = Pointers(keyringArgs);
  auto kenvp = Pointers(keyringEnv);
  const int started =
      posix_spawnp(&keyring_, "gnome-keyring-daemon", &actions, nullptr, kargv.data(), kenvp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  if (started != 0) {
    close(in[1]);
    keyring_ = -1;
    error_ = "gnome-keyring-daemon cannot be started";
    return;
  }
  const char password[] = "keyring-test-password";
  // The terminating zero is not part of the password, so it is left out; closing the pipe
  // afterwards marks its end.
  const ssize_t written = write(in[1], password, sizeof password - 1);
  close(in[1]);
  if (written <= 0) {
    error_ = "the keyring's password cannot be written";
    return;
  }
  // Ready once it owns the Secret Service's name on the bus: asked at most 250 times, 20 ms apart.
  bool owned = false;
  // The pauses add up to at most 5 s (250 times 20 ms), to which each run of dbus-send adds its
  // own time.
  for (int attempt = 0; attempt < 250 && !owned; ++attempt) {
    owned = NameOwned(keyringEnv);
    if (!owned) usleep(20000);
  }
  if (!owned) {
    error_ = "gnome-keyring-daemon did not take the Secret Service's name";
    return;
  }
  // Set only when both daemons are up, so a failed start does not point this process at the new
  // bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  ok_ = true;
}

PrivateKeyring::~PrivateKeyring() {
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // The keyring daemon goes before the bus it uses, and a pid of -1 means it never started.
  // Waiting for both here means they have ended before home_ is destroyed, which happens after
  // this body.
  for (pid_t pid : {keyring_, bus_}) {
    if (pid <= 0) continue;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
  }
}

}  // namespace support
