#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ThreadCount.h"

namespace engine {
namespace {

// Both tests kill a child process that has the store open and never closes it: whatever a setter
// had finished before the kill must be in the file the parent opens afterwards.

// Waits for `child` and checks that SIGKILL, not an early exit, ended it.
void ExpectKilled(pid_t child) {
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(PlayerPrefsDurability, ChangesSurviveAKillRightAfterTheyReturn) {
  support::TempDir dir;
  ASSERT_EQ(support::ThreadsInThisProcess(), 1);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log::SetQuiet(true);
    PlayerPrefs::OpenInDirectory(dir.Path());
    if (!PlayerPrefs::IsOpen()) _exit(1);
    PlayerPrefs::SetInt("overwritten", 1);
    PlayerPrefs::SetInt("deleted", 1);
    PlayerPrefs::SetFloat("float", 0.187f);
    PlayerPrefs::SetString("string", "20*27");
    PlayerPrefs::SetString("overwritten", "new");
    PlayerPrefs::DeleteKey("deleted");
    raise(SIGKILL);
    _exit(2);
  }
  ExpectKilled(child);

  LogCapture log;
  PlayerPrefs::OpenInDirectory(dir.Path());
  EXPECT_EQ(PlayerPrefs::GetString("overwritten"), "new");
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
  EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.187f);
  EXPECT_EQ(PlayerPrefs::GetString("string"), "20*27");
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  PlayerPrefs::Close();
}

TEST(PlayerPrefsDurability, EveryCompletedWriteSurvivesAKillAtAnyMoment) {
  support::TempDir dir;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(support::ThreadsInThisProcess(), 1);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Writes round after round until killed, telling the parent after each round has returned.
    close(report[0]);
    Log::SetQuiet(true);
    PlayerPrefs::OpenInDirectory(dir.Path());
    if (!PlayerPrefs::IsOpen()) _exit(1);
    for (int round = 0;; ++round) {
      const std::string n = std::to_string(round);
      PlayerPrefs::SetInt("int" + n, round);
      PlayerPrefs::SetFloat("float" + n, static_cast<float>(round) + 0.25f);
      PlayerPrefs::SetString("string" + n, "round " + n);
      if (write(report[1], &round, sizeof round) != sizeof round) _exit(2);
    }
  }
  close(report[1]);
  // The kill lands while the child is somewhere in its next round, most likely inside a write.
  int completed = -1;
  int round = 0;
  while (completed < 30 && read(report[0], &round, sizeof round) == sizeof round) completed = round;
  kill(child, SIGKILL);
  while (read(report[0], &round, sizeof round) == sizeof round) completed = round;
  close(report[0]);
  ExpectKilled(child);
  ASSERT_GE(completed, 30);

  LogCapture log;
  PlayerPrefs::OpenInDirectory(dir.Path());
  ASSERT_TRUE(PlayerPrefs::IsOpen());
  for (int i = 0; i <= completed; ++i) {
    const std::string n = std::to_string(i);
    ASSERT_EQ(PlayerPrefs::GetInt("int" + n, -1), i);
    ASSERT_EQ(PlayerPrefs::GetFloat("float" + n, -1.0f), static_cast<float>(i) + 0.25f);
    ASSERT_EQ(PlayerPrefs::GetString("string" + n), "round " + n);
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
