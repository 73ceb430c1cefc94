#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace support {

// A program a test starts as a process of its own (posix_spawn, so a test with threads can start
// one safely), ends by a signal and waits for with a real deadline. Its standard output comes
// through a pipe the test reads line by line (a program writing more than the pipe holds, 64 KiB,
// waits until the test reads); its standard error goes to a file, or stays the test's. The
// destructor kills (SIGKILL) and reaps a process still running.
class ChildProcess {
 public:
  struct Options {
    // Added to the test's environment, "NAME=value"; a name already there takes the new value.
    std::vector<std::string> environment;
    // Where its standard error goes (appended); empty: the test's own.
    std::filesystem::path errorFile;
  };

  // args[0] is the program. started() tells whether it could be started.
  explicit ChildProcess(const std::vector<std::string>& args, const Options& options);
  explicit ChildProcess(const std::vector<std::string>& args) : ChildProcess(args, Options{}) {}
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The next line of its standard output, without the line break; nothing when the output ended,
  // or no whole line came within `limit`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
  // Sends `signal`; false when the process is gone already.
  bool Signal(int signal);
  // Its end, when it ends within `limit`: the exit status, or 128 + the signal that ended it.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // SIGKILL and reap, unless it has ended already; its end as Wait tells it.
  int Kill();

 private:
  pid_t pid_ = -1;
  int output_ = -1;  // the pipe's reading end
  std::string buffered_;
  std::optional<int> end_;
};

}  // namespace support
