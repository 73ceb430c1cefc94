/*
 * Checks CommandLine::Parse from both sides: one test passes many options in a single call and
 * reads the fields back, the other runs a table of bad argument lists and compares the error text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace bombclear::app {
namespace {

TEST(CommandLineTest, ReadsEveryOption) {
  std::string error;
  // Options without a value stand directly before others, so if --headless took the next argument,
  // --frames would be lost and the test would fail.
  auto line = CommandLine::Parse({"--data-dir", "/tmp/x", "--seed", "42", "--headless", "--frames", "10",
                                  "--script", "s.txt", "--screenshot", "out.png", "--window", "720x1280",
                                  "--buy", "2", "--login", "--real-time", "--settings", "local-double.json"},
                                 error);
  // An assertion, not an expectation, because the lines below dereference `line`.
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->dataDir, "/tmp/x");
  EXPECT_EQ(line->seed, 42u);
  EXPECT_TRUE(line->headless);
  EXPECT_EQ(line->frames, 10);
  EXPECT_EQ(line->script, "s.txt");
  EXPECT_EQ(line->screenshot, "out.png");
  EXPECT_EQ(line->windowWidth, 720);
  EXPECT_EQ(line->windowHeight, 1280);
  EXPECT_EQ(line->buy, 2);
  EXPECT_TRUE(line->login);
  EXPECT_TRUE(line->realTime);
  EXPECT_EQ(line->settings, "local-double.json");
}

TEST(CommandLineTest, RejectsBadArgumentsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Each text need only occur within the message, so some entries give just its start. Every list
  // needs at least one argument, since `args[0]` labels a failure.
  const Case cases[] = {
      {{"--seed"}, "--seed needs a number"},
      {{"--seed", "12x"}, "--seed needs a whole number, not \"12x\""},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--frames", "-1"}, "--frames needs a number of frames"},
      {{"--window", "540"}, "--window needs a size like 540x960"},
      {{"--window", "0x960"}, "--window needs a size"},
      {{"--data-dir"}, "--data-dir needs a directory"},
      {{"--buy"}, "--buy needs a product id"},
      {{"--settings"}, "--settings needs a file"},
      {{"--buy", "gems"}, "--buy needs a product id, a whole number, not \"gems\""},
      {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace bombclear::app
