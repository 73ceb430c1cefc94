#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/json/Json.h"

namespace PelPlugin::Data::Json {
namespace {

// A document of `count` records whose ids start at `first`.
std::string Records(int first, int count) {
  std::string text = "[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += "{\"id\":" + std::to_string(first + i) + ",\"name\":\"record number " +
            std::to_string(first + i) + "\",\"tags\":[1,2.5,true,null]}";
  }
  return text + "]";
}

void ExpectRecords(const JTokenRef& tree, int first, int count) {
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->Count(), count);
  for (int i : {0, count / 2, count - 1}) {
    JTokenRef record = tree[i];
    EXPECT_EQ(record["id"]->AsInt(), first + i);
    EXPECT_EQ(record["name"]->AsString(), "record number " + std::to_string(first + i));
    EXPECT_EQ(record["name"]->Name(), "name");
    EXPECT_EQ(record["tags"]->ToString(), "[1,2.5,true,null]");
  }
}

// Trees are handed between threads: one built on a thread that has ended stays whole while another
// thread builds and frees trees of its own, and trees are freed on threads that did not build them,
// several at once.
TEST(JsonTokenMemory, TreesOutliveAndCrossTheThreadsThatBuiltThem) {
  constexpr int kThreads = 4;
  constexpr int kRecords = 5000;
  std::vector<JTokenRef> built(kThreads);
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&built, t] { built[t] = JToken::Parse(Records(t * 100000, kRecords)); });
    for (std::thread& thread : threads) thread.join();
  }
  for (int round = 0; round < 3; ++round)
    ExpectRecords(JToken::Parse(Records(-kRecords, kRecords)), -kRecords, kRecords);
  for (int t = 0; t < kThreads; ++t) ExpectRecords(built[t], t * 100000, kRecords);

  std::vector<JTokenRef> mine;
  for (int t = 0; t < kThreads; ++t) mine.push_back(JToken::Parse(Records(t * 1000, kRecords)));
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&built, &mine, t] {
        built[t] = {};
        mine[t] = {};
      });
    for (std::thread& thread : threads) thread.join();
  }
  // What the threads freed is gone for good; what this thread builds next is sound.
  ExpectRecords(JToken::Parse(Records(7, kRecords)), 7, kRecords);
}

}  // namespace
}  // namespace PelPlugin::Data::Json
