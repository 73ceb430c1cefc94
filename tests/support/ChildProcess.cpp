/*
 * Runs a command as a child process for tests, reading its standard output line by line through a
 * pipe and collecting how it ended. The constructor either gets the child running or leaves the
 * object not started, which the other methods handle. Wait and Kill share the stored end, so the
 * child is reaped once and later calls return the same result.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace support {
namespace {

// The test's environment with `added` on top of it.
std::vector<std::string> Environment(const std::vector<std::string>& added) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view current = *entry;
    const std::string_view name = current.substr(0, current.find('='));
    bool replaced = false;
    // Compares only the part before '=', so an added "A=1" displaces an inherited "A=0" and the
    // name does not appear twice.
    for (const std::string& next : added)
      replaced = replaced || std::string_view(next).substr(0, next.find('=')) == name;
    if (!replaced) result.emplace_back(current);
  }
  result.insert(result.end(), added.begin(), added.end());
  return result;
}

// The pointers lead into the strings themselves, so the vector passed in must outlive them
// unchanged. The closing null ends the list, as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Follows the shell's convention: exit code 3 gives 3, and death by SIGKILL (9) gives 137.
int EndOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const Options& options) {
  int ends[2];
  // Close-on-exec keeps both pipe ends out of the child, while the copy dup2 makes on standard
  // output stays open.
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  if (!options.errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  std::vector<std::string> argv = args;
  std::vector<std::string> envp = Environment(options.environment);
  std::vector<char*> argvPointers = Pointers(argv);
  std::vector<char*> envpPointers = Pointers(envp);
  pid_t pid = -1;
  const int failed =
      posix_spawn(&pid, argvPointers[0], &actions, nullptr, argvPointers.data(), envpPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held the write end open, reading would never reach end of file.
  close(ends[1]);
  if (failed != 0) {
    close(ends[0]);
    return;
  }
  pid_ = pid;
  output_ = ends[0];
}

ChildProcess::~ChildProcess() {
  if (started()) Kill();
  if (output_ >= 0) close(output_);
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    // Looks in the buffer first, so lines already read are handed out even when the limit is zero
    // or the pipe has closed.
    if (const size_t lineEnd = buffered_.find('\n'); lineEnd != std::string::npos) {
      std::string line = buffered_.substr(0, lineEnd);
      buffered_.erase(0, lineEnd + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (output_ < 0 || left.count() <= 0) return std::nullopt;
    pollfd ready{output_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the deadline check above decides
    // whether to give up.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[512];
    const ssize_t n = read(output_, chunk, sizeof chunk);
    if (n <= 0) {
      close(output_);
      output_ = -1;
      return std::nullopt;
    }
    buffered_.append(chunk, static_cast<size_t>(n));
  }
}

bool ChildProcess::Signal(int signal) {
  // Once the child has been reaped its pid may belong to another process, so no signal is sent
  // after that.
  return started() && !end_ && kill(pid_, signal) == 0;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (end_ || !started()) return end_;
  const auto end = std::chrono::steady_clock::now() + limit;
  // Checks before it looks at the clock, so a limit of zero still polls once.
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      end_ = EndOf(status);
      return end_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

int ChildProcess::Kill() {
  if (!end_ && started()) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    end_ = EndOf(status);
  }
  // Gives -1 for a child that never started, and the stored result for one that had already ended.
  return end_.value_or(-1);
}

}  // namespace support
