// Client events and the sequential asynchronous loop.
#include <gtest/gtest.h>

#include <stdexcept>

#include "client/AsyncExt.h"
#include "client/Client.h"
#include "client/ClientEvent.h"
#include "client/EventModule.h"
#include "tests/client/ClientFixture.h"
#include "tests/support/LogCapture.h"

namespace PelPlugin::test {
namespace {

using Journal = std::vector<std::string>;

// Each call makes a new handle, so a test that wants to remove a listener must keep the one it
// registered. The tag is copied but the journal is held by reference and must outlive the last
// trigger. With "x" as first argument, tag "a" is written as "a:x"; the cast throws unless that
// argument is exactly a std::string, hence the explicit std::string("x") in the tests.
EventListener Listener(Journal& journal, std::string tag) {
  return std::make_shared<const std::function<void(const ClientEvent&, const EventArgs&)>>(
      [&journal, tag](const ClientEvent&, const EventArgs& args) {
        journal.push_back(tag + (args.empty() ? "" : ":" + std::any_cast<std::string>(args[0])));
      });
}

TEST(ClientEventTest, IdsFollowConstructionOrder) {
  ClientEvent first;
  ClientEvent second;
  // The counter is shared by the whole process and other tests may have advanced it, so only the
  // lower bound and the step between neighbours are checked.
  EXPECT_GE(first.ID(), 1);
  EXPECT_EQ(second.ID(), first.ID() + 1);
  EXPECT_EQ(ClientEvent::EvtID(), second.ID());
}

TEST(EventModuleTest, ListenersRunInRegistrationOrderAndRemoveTakesTheLatest) {
  EventModule events;
  ClientEvent evt, other;
  Journal journal;
  const EventListener a = Listener(journal, "a"), b = Listener(journal, "b");
  events.Register(evt, a);
  events.Register(evt, b);
  events.Register(evt, a);
  events.Trigger(evt, {std::string("x")});
  EXPECT_EQ(journal, (Journal{"a:x", "b:x", "a:x"}));

  journal.clear();
  // The order left tells which entry went: dropping the last of a, b, a leaves a, b, while
  // dropping the first would leave b, a.
  events.Remove(evt, a);  // the last registration of a
  events.Trigger(evt, {});
  EXPECT_EQ(journal, (Journal{"a", "b"}));

  // An equal-looking listener under a new handle matches nothing, so the list for this event has
  // to stay as it was.
  events.Remove(evt, Listener(journal, "never registered"));
  events.Remove(other, a);  // an unknown id
  journal.clear();
  events.Trigger(evt, {});
  EXPECT_EQ(journal, (Journal{"a", "b"}));

  events.Remove(evt, a);
  events.Remove(evt, b);
  EXPECT_TRUE(events.evtMap().contains(evt.ID()));  // known, with no listener left
  events.RemoveAll(evt);
  EXPECT_FALSE(events.evtMap().contains(evt.ID()));
  events.Register(other, a);
  events.Register(evt, b);
  events.RemoveAll();
  EXPECT_TRUE(events.evtMap().empty());
  journal.clear();
  events.Trigger(evt, {});
  events.Trigger(other, {});
  EXPECT_TRUE(journal.empty());
}

// The exception must not leave Trigger: it ends up as one logged error holding its text, and the
// listeners registered later are skipped for this trigger.
TEST(EventModuleTest, AThrowingListenerIsLoggedAndStopsThisTrigger) {
  EventModule events;
  ClientEvent evt;
  Journal journal;
  events.Register(evt, Listener(journal, "first"));
  events.Register(evt, std::make_shared<const std::function<void(const ClientEvent&, const EventArgs&)>>(
                           [](const ClientEvent&, const EventArgs&) { throw std::runtime_error("boom"); }));
  events.Register(evt, Listener(journal, "after"));
  engine::LogCapture log;
  events.Trigger(evt, {});
  EXPECT_EQ(journal, (Journal{"first"}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
}

class ClientEventWithClientTest : public ClientFixture {};

TEST_F(ClientEventWithClientTest, HandlesGoToTheCurrentClientAndDoNothingWithout) {
  ClientEvent evt;
  Journal journal;
  const EventListener listener = Listener(journal, "l");
  evt.Register(listener);  // no client: nothing
  evt.Trigger({});
  EXPECT_TRUE(journal.empty());

  UseRecordingPlugin();
  StartClient();
  evt.Register(listener);
  // A single entry here also shows that the registration made without a client was dropped, not
  // kept for later; otherwise the listener would run twice.
  evt.Trigger({std::string("go")});
  EXPECT_EQ(journal, (Journal{"l:go"}));
  evt.Remove(listener);
  evt.Trigger({});
  EXPECT_EQ(journal.size(), 1u);
}

TEST(AsyncExtTest, SynchronousBlocksRunInOneCallAndLaterOnesResumeTheLoop) {
  Journal journal;
  std::function<void()> pending;
  AsyncExt::ForEachAsync<std::string>(
      {"a", "b", "c", "d"},
      [&](const std::string& item, std::function<void()> next) {
        journal.push_back(item);
        if (item == "b") {
          // The completion is called after ForEachAsync has returned, so the loop has to keep its
          // own list and position alive until then.
          pending = std::move(next);  // completes later
        } else {
          next();
        }
      },
      [&] { journal.push_back("done"); });
  EXPECT_EQ(journal, (Journal{"a", "b"}));
  // Resumes after "b": "c" and "d" complete synchronously, so this one call also reaches the final
  // "done".
  pending();
  EXPECT_EQ(journal, (Journal{"a", "b", "c", "d", "done"}));
}

TEST(AsyncExtTest, AnEmptyListCompletesAtOnceAndASecondCompletionIsIgnored) {
  int done = 0;
  AsyncExt::ForEachAsync<int>(
      {}, [](const int&, std::function<void()>) {}, [&] { ++done; });
  EXPECT_EQ(done, 1);

  Journal journal;
  std::function<void()> first;
  AsyncExt::ForEachAsync<int>(
      {1, 2},
      [&](const int& item, std::function<void()> next) {
        journal.push_back(std::to_string(item));
        // Only element 1's completion is kept. Element 2 runs inside the first call of it, so
        // storing that one too would replace the function while it runs, and the second call would
        // complete element 2.
        if (item == 1) first = next;
      },
      [&] { ++done; });
  engine::LogCapture log;
  first();
  first();  // element 1 completing twice must not run element 2 twice
  EXPECT_EQ(journal, (Journal{"1", "2"}));
  EXPECT_EQ(log.Errors().size(), 1u);
  // The 1 is still the count from the empty list above.
  EXPECT_EQ(done, 1);  // element 2 never completed
}

}  // namespace
}  // namespace PelPlugin::test
