/*
 * Checks that work posted to MainThreadQueue from any thread runs inside Tick on the main thread,
 * once and in posting order. Work waits for the next frame's drain, including work posted by a
 * running item, and Clear discards what is still waiting.
 */
#include "engine/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Frame.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::MainThreadQueue;

class MainThreadQueueTest : public support::EngineFixture {};

TEST_F(MainThreadQueueTest, WorkFromOtherThreadsRunsOnTheMainThreadAtTheNextFrameInOrder) {
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      MainThreadQueue::Post([&, i] {
        ran.push_back("work " + std::to_string(i));
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  // Joining first ensures all three items are queued before the frame, and that an empty list
  // means none ran on the poster.
  poster.join();
  EXPECT_TRUE(ran.empty());

  Tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"work 0", "work 1", "work 2"}));
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  Tick();
  EXPECT_EQ(ran.size(), 3u) << "work runs once";
}

TEST_F(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  int runs = 0;
  MainThreadQueue::Post([&] {
    ++runs;
    MainThreadQueue::Post([&] { ++runs; });
  });
  Tick();
  EXPECT_EQ(runs, 1);
  Tick();
  EXPECT_EQ(runs, 2);
}

TEST_F(MainThreadQueueTest, ManyThreadsPostingAtOnceLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kEach = 500;
  int runs = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      // The plain int is enough, because the increments happen inside Tick on this thread and not
      // on the posters.
      for (int i = 0; i < kEach; ++i) MainThreadQueue::Post([&] { ++runs; });
    });
  }
  for (int frame = 0; frame < 10; ++frame) Tick();  // draining while they post
  for (auto& poster : posters) poster.join();
  // Picks up items posted after the last concurrent drain; 8 threads times 500 posts makes 4000
  // runs.
  Tick();
  EXPECT_EQ(runs, kThreads * kEach);
}

TEST_F(MainThreadQueueTest, ClearDropsWhatIsPending) {
  bool ran = false;
  MainThreadQueue::Post([&] { ran = true; });
  MainThreadQueue::Clear();
  Tick();
  EXPECT_FALSE(ran);
}

}  // namespace
