#pragma once

#include <filesystem>

namespace support {

// The threads this process runs now. A test forks only while this is 1: a forked copy of a process
// with other threads keeps every lock those threads held at that moment (the allocator's, a
// library's), and can wait on one of them forever.
inline int ThreadsInThisProcess() {
  int threads = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

}  // namespace support
