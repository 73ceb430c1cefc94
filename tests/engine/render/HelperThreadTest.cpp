#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/TextureFiles.h"
#include "tests/support/ThreadCount.h"

namespace engine {
namespace {

const std::filesystem::path kContent = BOMBCLEAR_CONTENT_DIR;

// Busy-waits rather than sleeps: a sleep is far coarser than the moments this is about.
void Spin(std::chrono::nanoseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
  }
}

// What the game does at start: a picture starts decoding on a helper thread, and the main thread
// goes on to decode a clip. Run in a fresh process, where SDL has set up nothing yet; the main
// thread waits `headStart` first, so over many runs each side's first SDL work falls at
// every moment of the other's. 0 when the clip decoded.
int DecodeAClipWhileAPictureDecodes(std::chrono::nanoseconds headStart) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!AudioMixer::Open()) return 2;
  const std::string picture = (kContent / "Guide/guide_dig.png").string();
  TextureFiles::Preload(picture);
  Spin(headStart);
  const AudioClipPtr clip = AudioClip::LoadFile(kContent / "Audio/button.wav", "button");
  TextureFiles::Load(picture);
  return clip != nullptr ? 0 : 1;
}

TEST(HelperThreadTest, AClipDecodesWhileAHelperThreadMakesItsFirstPicture) {
  // Forked copies inherit whatever SDL has set up: the parent touches nothing of it.
  ASSERT_EQ(support::ThreadsInThisProcess(), 1);
  constexpr int kRuns = 300;
  int failed = 0;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The helper's first picture is made some 50 to 130 µs after it is asked for.
    if (child == 0) _exit(DecodeAClipWhileAPictureDecodes(std::chrono::microseconds(40 + run % 120)));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "no audio device on the dummy driver";
    if (WEXITSTATUS(status) != 0) ++failed;
  }
  EXPECT_EQ(failed, 0) << "of " << kRuns << " starts, the clip failed to decode in " << failed;
}

}  // namespace
}  // namespace engine
