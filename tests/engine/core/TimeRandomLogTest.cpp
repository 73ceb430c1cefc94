/*
 * Checks the clock, the frame hooks, the random generator and the log. Time tests feed fixed steps
 * through Tick, so expected values can be worked out exactly without waiting in real time. Hook
 * tests record call order within a frame, random tests sample many draws against bounds, and log
 * tests compare what a sink receives with what reaches a file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class TimeTest : public support::EngineFixture {};

TEST_F(TimeTest, ScaledAndUnscaledTimeOnTheVirtualClock) {
  Tick(2, 0.5f);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  Time::SetTimeScale(0.25f);
  Tick(1, 0.5f);
  // The scale affects only the scaled clock: 0.5 * 0.25 = 0.125, taking time from 1.0 to 1.125,
  // while the unscaled clock gains the full 0.5 and reaches 1.5.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::time(), 1.125f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.5f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.5f);
  Time::SetTimeScale(0);
  Tick(1, 0.5f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  EXPECT_FLOAT_EQ(Time::time(), 1.125f);
  // A frame with zero scale still counts: 2 + 1 + 1 = 4.
  EXPECT_EQ(Time::frameCount(), 4);
}

TEST_F(TimeTest, BadStepsAndScalesDoNotPoisonTheClock) {
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  // The scale is still 0 from the previous call, so this shows that NaN was not stored, and not
  // which rule kept it out.
  EXPECT_EQ(Time::timeScale(), 0);
  Time::SetTimeScale(1);
  Tick(1, -1);
  Tick(1, std::numeric_limits<float>::quiet_NaN());
  Tick(1, 0.25f);
  // The steps of -1 and NaN add nothing to either clock. Had NaN been added once, every later sum
  // would be NaN as well.
  EXPECT_FLOAT_EQ(Time::time(), 0.25f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.25f);
}

TEST_F(TimeTest, ResetStartsOver) {
  Time::SetTimeScale(0);
  Tick(3, 1);
  Time::Reset();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Time::unscaledTime(), 0);
  EXPECT_EQ(Time::frameCount(), 0);
}

TEST_F(TimeTest, FrameHooksRunInTheirPhasesAndCanBeRemoved) {
  std::vector<std::string> seen;
  Frame::AddHook(Frame::Phase::Render, [&] { seen.push_back("render"); });
  const Frame::HookId input = Frame::AddHook(Frame::Phase::Input, [&] { seen.push_back("input"); });
  Frame::AddHook(Frame::Phase::AfterUpdate, [&] { seen.push_back("after"); });
  Tick();
  // The hooks were registered as render, input, after; the phase decides the order, not
  // registration.
  EXPECT_EQ(seen, (std::vector<std::string>{"input", "after", "render"}));
  Frame::RemoveHook(input);
  seen.clear();
  Tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"after", "render"}));
}

TEST_F(TimeTest, HookRemovedByAnEarlierHookDoesNotRunThatFrame) {
  std::vector<std::string> seen;
  // Captured by reference because its real id is known only after the hook that removes it has
  // been registered.
  Frame::HookId second = 0;
  Frame::AddHook(Frame::Phase::AfterUpdate, [&] {
    seen.push_back("first");
    Frame::RemoveHook(second);
    Frame::AddHook(Frame::Phase::AfterUpdate, [&] { seen.push_back("added"); });
  });
  second = Frame::AddHook(Frame::Phase::AfterUpdate, [&] { seen.push_back("second"); });
  Frame::HookId self = 0;
  self = Frame::AddHook(Frame::Phase::AfterUpdate, [&] {
    seen.push_back("self-removing");
    Frame::RemoveHook(self);
  });
  Tick();
  // The removed hook is skipped though it was registered when the frame began, and the hook added
  // during the phase waits for the next frame.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "self-removing"}));
  seen.clear();
  Tick();
  // "first" runs again, so it removes an id that is already gone and adds another hook, which is
  // not due until the frame after.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added"}));
}

struct RangeCase {
  int min, max;
};

class RandomRangeTest : public support::EngineFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RandomRangeTest, StaysWithinBounds) {
  const auto [min, max] = GetParam();
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(min, max);
    // An empty or reversed range gives min: {3, 3} yields 3 and {7, 2} yields 7.
    if (max <= min) {
      ASSERT_EQ(v, min);
    } else {
      ASSERT_GE(v, min);
      ASSERT_LT(v, max);
    }
  }
}

// The INT_MIN to INT_MAX case has a width of 2^32 - 1, which does not fit in an int, and the last
// case leaves INT_MAX - 1 as the single possible result.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         ::testing::Values(RangeCase{0, 1}, RangeCase{0, 2}, RangeCase{-5, 5},
                                           RangeCase{3, 3}, RangeCase{7, 2}, RangeCase{INT_MIN, INT_MAX},
                                           RangeCase{INT_MAX - 1, INT_MAX}));

class RandomTest : public support::EngineFixture {};

TEST_F(RandomTest, SameSeedSameSequence) {
  auto draw = [](uint64_t seed) {
    Random::InitState(seed);
    std::vector<int> values;
    for (int i = 0; i < 50; ++i) values.push_back(Random::Range(0, 1000));
    return values;
  };
  EXPECT_EQ(draw(1234), draw(1234));
  EXPECT_NE(draw(1234), draw(1235));
}

TEST_F(RandomTest, RoughlyUniformOverASmallRange) {
  constexpr int kBins = 6, kDraws = 60000;
  int counts[kBins] = {};
  for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, kBins)];
  for (int count : counts) {
    // The mean per bin is 60000 / 6 = 10000, so each count must lie strictly between 9000 and
    // 11000.
    EXPECT_GT(count, kDraws / kBins * 9 / 10);
    EXPECT_LT(count, kDraws / kBins * 11 / 10);
  }
}

TEST_F(RandomTest, FloatsStayInRange) {
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    // Float ranges allow the upper bound itself, unlike the integer version, where max is
    // excluded.
    ASSERT_LE(v, 1.0f);
    const float r = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
  }
}

class LogTest : public support::EngineFixture {};

TEST_F(LogTest, SinkSeesEveryLineAndTheFileIsAppended) {
  support::TempDir dir("bombclear-log");
  const auto file = dir / "game.log";
  {
    std::ofstream earlier(file);
    earlier << "earlier run\n";
  }
  std::vector<std::pair<Log::Level, std::string>> lines;
  // The sink lambda captures nothing; its state travels through the user pointer, so lines must
  // stay alive while the sink is in use.
  Log::SetSink(
      [](Log::Level level, std::string_view line, void* user) {
        static_cast<decltype(lines)*>(user)->emplace_back(level, std::string(line));
      },
      &lines);
  Log::SetQuiet(true);
  Log::SetFile(file);
  Log::Info("难度:", 3, " ok:", true);
  Log::Error("failed ", 2.5);
  // An empty path stops writing to the file while the sink goes on receiving, hence three lines in
  // the sink but just two new ones in the file.
  Log::SetFile({});
  Log::Info("not in the file");
  Log::SetQuiet(false);

  ASSERT_EQ(lines.size(), 3u);
  // Arguments are joined without separators, and a bool is written as "True" with a capital.
  EXPECT_EQ(lines[0], (std::pair{Log::Level::Info, std::string("难度:3 ok:True")}));
  EXPECT_EQ(lines[1], (std::pair{Log::Level::Error, std::string("failed 2.5")}));

  std::ifstream in(file);
  std::vector<std::string> fileLines;
  for (std::string line; std::getline(in, line);) fileLines.push_back(line);
  ASSERT_EQ(fileLines.size(), 3u);
  EXPECT_EQ(fileLines[0], "earlier run");
  // File lines carry more than the bare message, such as the level tag, so the test searches for a
  // part instead of comparing whole lines.
  EXPECT_NE(fileLines[1].find("[I] 难度:3 ok:True"), std::string::npos);
  EXPECT_NE(fileLines[2].find("[E] failed 2.5"), std::string::npos);
}

TEST_F(LogTest, UnwritableFileIsReportedNotFatal) {
  support::TempDir dir("bombclear-log");
  std::vector<std::string> errors;
  Log::SetSink(
      [](Log::Level level, std::string_view line, void* user) {
        if (level == Log::Level::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(line);
      },
      &errors);
  Log::SetQuiet(true);
  Log::SetFile(dir / "missing-dir" / "game.log");
  Log::Info("still fine");
  Log::SetQuiet(false);
  // One error for the failed open, and none for the later Info call.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing-dir"), std::string::npos);
}

}  // namespace
}  // namespace engine
