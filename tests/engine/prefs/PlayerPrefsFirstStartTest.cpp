#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadCount.h"

namespace engine {
namespace {

// Several copies of the game started together on a fresh data directory all create the store at
// once: every one must open it and keep its first write.
TEST(PlayerPrefsFirstStart, FourCopiesStartingTogetherAllKeepTheirFirstWrites) {
  constexpr int kCopies = 4;
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    support::TempDir dir;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::array<pid_t, kCopies> children{};
    ASSERT_EQ(support::ThreadsInThisProcess(), 1);
    for (int copy = 0; copy < kCopies; ++copy) {
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        // Every copy waits at the gate, so all open the fresh directory at the same moment.
        close(gate[1]);
        char go = 0;
        if (read(gate[0], &go, 1) != 0) _exit(3);
        LogCapture log;
        PlayerPrefs::OpenInDirectory(dir.Path());
        if (!PlayerPrefs::IsOpen()) _exit(1);
        PlayerPrefs::SetInt("copy" + std::to_string(copy), copy + 1);
        PlayerPrefs::Close();
        _exit(log.Errors().empty() ? 0 : 2);
      }
      children[copy] = child;
    }
    close(gate[0]);
    close(gate[1]);  // opens the gate: every child's read returns at once
    for (int copy = 0; copy < kCopies; ++copy) {
      int status = 0;
      ASSERT_EQ(waitpid(children[copy], &status, 0), children[copy]);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0)
          << "round " << round << ", copy " << copy << " (1: store not opened, 2: an error was logged)";
    }

    LogCapture log;
    PlayerPrefs::OpenInDirectory(dir.Path());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    for (int copy = 0; copy < kCopies; ++copy) {
      EXPECT_EQ(PlayerPrefs::GetInt("copy" + std::to_string(copy), 0), copy + 1) << "round " << round;
    }
    PlayerPrefs::Close();
    EXPECT_TRUE(log.Errors().empty());
  }
}

}  // namespace
}  // namespace engine
