/*
 * Runs the Java back end against a test plug-in class in a JVM and checks both directions of the
 * bridge. Going out, each C++ call becomes a line in a log kept on the Java side, which the tests
 * read back as one string. Coming in, answers start on the plug-in's own threads, wait in a queue
 * and reach a recording receiver when a frame ticks on the test's thread. A test that looks at
 * answers therefore waits for those threads first and ticks afterwards. The log and the prepared
 * answers belong to the Java class, not to the fixture, so they are reset before each test.
 */
#include "client/native/JavaPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/java/JavaObject.h"
#include "tests/engine/java/TestJvm.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::java::JavaClass;
using PelPlugin::JavaPlugin;

// What reached the receiver, in order, with the thread it arrived on.
struct Answer {
  std::string what;  // "callback 3 {...}" or "event User.Logout {...}"
  // Compared with the test's own thread, to tell a queued delivery from one made directly on a
  // Java thread.
  std::thread::id thread;
};

// The list has no lock: it relies on answers being delivered on the thread that ticks the frames.
class RecordingReceiver : public PelPlugin::NativeCallbackReceiver {
 public:
  void onCallback(int32_t id, const std::string& content) override {
    answers.push_back({"callback " + std::to_string(id) + " " + content, std::this_thread::get_id()});
  }
  void onEvent(const std::string& evt, const std::string& content) override {
    answers.push_back({"event " + evt + " " + content, std::this_thread::get_id()});
  }
  // The answering threads finish in no fixed order, so the texts are compared sorted. The sort
  // works on copies and leaves the answers in order of arrival.
  std::vector<std::string> Sorted() const {
    std::vector<std::string> texts;
    for (const Answer& a : answers) texts.push_back(a.what);
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  std::vector<Answer> answers;
};

class JavaPluginTest : public support::JavaTest {
 protected:
  void SetUp() override {
    support::JavaTest::SetUp();
    std::string error;
    plugin = JavaPlugin::Start({}, &error);
    ASSERT_NE(plugin, nullptr) << error;
    // Comes after Start, so that whatever starting the plug-in noted is gone and a test's expected
    // log begins with its own first call.
    Test().CallStatic("reset");
  }

  // The test plug-in's own class, for what the tests set and read back.
  static JavaClass Test() { return JavaClass::Find("com.pelmora.NativePluginBase"); }
  // The log is one string with a newline between calls and none at the end.
  static std::string Calls() { return Test().CallStatic<std::string>("calls"); }
  // Waits until the plug-in's answering threads have called the proxy.
  static void AwaitAnswers() { Test().CallStatic("awaitAnswers"); }

  std::unique_ptr<JavaPlugin> plugin;
};

TEST_F(JavaPluginTest, EveryCallReachesThePluginWithItsArguments) {
  struct Case {
    std::function<void(JavaPlugin&)> call;
    std::string noted;
  };
  // The arguments exercise the conversions: negative ids, JSON with quotes and commas, a character
  // outside the 16-bit range (two UTF-16 units in Java), a time too large for 32 bits, and both
  // booleans.
  const Case cases[] = {
      {[](JavaPlugin& p) { p.init(1); }, "init(1)"},
      {[](JavaPlugin& p) { p.initAds(); }, "initAds()"},
      {[](JavaPlugin& p) { p.showBannerAds("banner_main"); }, "showBannerAds(banner_main)"},
      {[](JavaPlugin& p) { p.hideBannerAds(); }, "hideBannerAds()"},
      {[](JavaPlugin& p) { p.showInterAds("inter", -1, 4); }, "showInterAds(inter,-1,4)"},
      {[](JavaPlugin& p) { p.showVideoAds("video", 5, 6); }, "showVideoAds(video,5,6)"},
      {[](JavaPlugin& p) { p.showNativeAds("native", "{\"x\":1,\"y\":2}"); },
       "showNativeAds(native,{\"x\":1,\"y\":2})"},
      {[](JavaPlugin& p) { p.hideNativeAds(); }, "hideNativeAds()"},
      {[](JavaPlugin& p) { p.showFloatAds("float", "{}"); }, "showFloatAds(float,{})"},
      {[](JavaPlugin& p) { p.hideFloatAds(); }, "hideFloatAds()"},
      {[](JavaPlugin& p) { p.login("{}", 2); }, "login({},2)"},
      {[](JavaPlugin& p) { p.logout(); }, "logout()"},
      {[](JavaPlugin& p) { p.openUserCenter(); }, "openUserCenter()"},
      {[](JavaPlugin& p) { p.order("{\"id\":\"gems\"}", 3); }, "order({\"id\":\"gems\"},3)"},
      {[](JavaPlugin& p) { p.restore("{\"id\":\"gems\"}", -1); }, "restore({\"id\":\"gems\"},-1)"},
      {[](JavaPlugin& p) { p.quit(); }, "quit()"},
      {[](JavaPlugin& p) { p.openWebView("https://example.org/a?b=c&d=e"); },
       "openWebView(https://example.org/a?b=c&d=e)"},
      {[](JavaPlugin& p) { p.review(); }, "review()"},
      {[](JavaPlugin& p) { p.initLeaderboard(); }, "initLeaderboard()"},
      {[](JavaPlugin& p) { p.showLeaderboard("best_time"); }, "showLeaderboard(best_time)"},
      {[](JavaPlugin& p) { p.reportLeaderboard("best_time", "125"); }, "reportLeaderboard(best_time,125)"},
      {[](JavaPlugin& p) { p.share("\xE6\x89\xAB\xE9\x9B\xB7 \xF0\x9F\x98\x80", "AssetImage", "MarketURL"); },
       "share(\xE6\x89\xAB\xE9\x9B\xB7 \xF0\x9F\x98\x80,AssetImage,MarketURL)"},
      {[](JavaPlugin& p) { p.vibrator(50, 255); }, "vibrator(50,255)"},
      {[](JavaPlugin& p) { p.localNotification("Title", "Message", 1767225600000, true); },
       "localNotification(Title,Message,1767225600000,true)"},
      {[](JavaPlugin& p) { p.localNotification("T", "M", -1, false); }, "localNotification(T,M,-1,false)"},
      {[](JavaPlugin& p) { p.cleanNotification(); }, "cleanNotification()"},
  };
  engine::LogCapture log;
  std::string expected;
  for (const Case& c : cases) {
    c.call(*plugin);
    // The newline goes before each line but the first, giving "init(1)\ninitAds()" after two
    // cases. Comparing the whole log once also catches a doubled, missing or reordered call.
    expected += (expected.empty() ? "" : "\n") + c.noted;
  }
  EXPECT_EQ(Calls(), expected);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  // Lets threads started by these calls finish before the fixture is torn down.
  AwaitAnswers();
}

TEST_F(JavaPluginTest, ReturnedValuesComeBackUnchanged) {
  EXPECT_EQ(plugin->getTDAppID(), "td-test-app");
  EXPECT_EQ(plugin->getChannelName(), "test-channel");
  EXPECT_EQ(plugin->getPkgType(), "apk");
  EXPECT_EQ(plugin->getDeviceInfo(), "{\"model\":\"test\"}");
  // The spaces at both ends and in the middle would reveal any trimming on the way back.
  Test().CallStatic("setAnswer", {"getDeviceID", " 12 34 "});
  EXPECT_EQ(plugin->getDeviceID(), " 12 34 ");
  EXPECT_TRUE(plugin->isVideoAdsReady("video"));
  // Answers are set as text even for a method that returns a boolean.
  Test().CallStatic("setAnswer", {"isVideoAdsReady", "false"});
  EXPECT_FALSE(plugin->isVideoAdsReady("video"));
  EXPECT_EQ(Calls(),
            "getTDAppID()\ngetChannelName()\ngetPkgType()\ngetDeviceInfo()\ngetDeviceID()\n"
            "isVideoAdsReady(video)\nisVideoAdsReady(video)");
  EXPECT_EQ(plugin->BackendName(), "java");
}

TEST_F(JavaPluginTest, AnswersFromPluginThreadsReachTheReceiverOnTheMainThreadOnlyAfterTheQueueDrains) {
  auto receiver = std::make_shared<RecordingReceiver>();
  plugin->setCallback(receiver);
  plugin->init(1);
  // The first id of -1 asks for no answer: this call yields callback 2 alone, while the next one,
  // with 3 and 4, yields both.
  plugin->showVideoAds("video", -1, 2);
  plugin->showInterAds("inter", 3, 4);
  plugin->login("{}", 5);
  plugin->logout();
  AwaitAnswers();
  // The answers have been sent by now, so an empty list shows that they are waiting for a frame
  // and not merely late.
  EXPECT_TRUE(receiver->answers.empty()) << "an answer reached the receiver on the plug-in's thread";

  engine::Frame::Tick(1.0f / 60);
  EXPECT_EQ(receiver->Sorted(),
            (std::vector<std::string>{
                "callback 1 {\"Config\":{\"Channel\":\"test\"},\"LoginData\":{\"uid\":\"u1\"}}",
                "callback 2 {\"Status\":true}",
                "callback 3 {}",
                "callback 4 {\"Status\":true}",
                "callback 5 {\"uid\":\"player\"}",
                "event User.Logout {}",
            }));
  for (const Answer& a : receiver->answers) EXPECT_EQ(a.thread, std::this_thread::get_id()) << a.what;
  // The plug-in must hold its callback before init, or the answer to init would have nowhere to
  // go.
  EXPECT_EQ(Calls().substr(0, std::string("setCallback(delegate)").size()), "setCallback(delegate)");
}

TEST_F(JavaPluginTest, AnAnswerThatIsNotJsonReachesTheReceiverUnchanged) {
  auto receiver = std::make_shared<RecordingReceiver>();
  plugin->setCallback(receiver);
  // Malformed JSON, an empty text and non-ASCII text: the bridge passes the content on without
  // parsing it.
  const std::string answers[] = {"not json {", "", "\xE6\x89\xAB\xE9\x9B\xB7 \xF0\x9F\x98\x80"};
  for (const std::string& answer : answers) {
    Test().CallStatic("setAnswer", {"login", answer});
    plugin->login("{}", 7);
    AwaitAnswers();
    engine::Frame::Tick(1.0f / 60);
    ASSERT_EQ(receiver->answers.size(), 1u);
    // For the empty answer the expected text is "callback 7 " with its trailing space.
    EXPECT_EQ(receiver->answers[0].what, "callback 7 " + answer);
    receiver->answers.clear();
  }
}

TEST_F(JavaPluginTest, JavaExceptionsAreLoggedErrorsAndTheCallsGoOn) {
  engine::LogCapture log;
  // The failure applies to one call of the named method; the calls at the end of the test succeed
  // again.
  Test().CallStatic("failNext", {"showBannerAds"});
  plugin->showBannerAds("banner");
  Test().CallStatic("failNext", {"getDeviceID"});
  // A call that threw returns the empty value of its type: an empty string here, false for the
  // boolean below.
  EXPECT_EQ(plugin->getDeviceID(), "");
  Test().CallStatic("failNext", {"isVideoAdsReady"});
  EXPECT_FALSE(plugin->isVideoAdsReady("video"));

  ASSERT_EQ(log.Errors().size(), 3u);
  // The log names the method by its JVM signature, which tells overloads apart:
  // (Ljava/lang/String;)V takes a String and returns nothing, and a final Z stands for boolean.
  EXPECT_NE(log.Errors()[0].find("com.pelmora.NativePluginBase.showBannerAds(Ljava/lang/String;)V threw "
                                 "java.lang.IllegalStateException: test plug-in failure in showBannerAds"),
            std::string::npos)
      << log.Errors()[0];
  EXPECT_NE(log.Errors()[1].find("getDeviceID()Ljava/lang/String; threw java.lang.IllegalStateException"),
            std::string::npos)
      << log.Errors()[1];
  EXPECT_NE(log.Errors()[2].find("isVideoAdsReady(Ljava/lang/String;)Z threw"), std::string::npos)
      << log.Errors()[2];

  // JNI forbids most calls while an exception is pending, so these normal results also show that
  // each exception was cleared.
  EXPECT_EQ(plugin->getDeviceID(), "device-1");
  EXPECT_TRUE(plugin->isVideoAdsReady("video"));
}

TEST_F(JavaPluginTest, ANewCallbackTakesOverAndAnswersForTheOldOneAreDropped) {
  auto first = std::make_shared<RecordingReceiver>();
  auto second = std::make_shared<RecordingReceiver>();
  plugin->setCallback(first);
  plugin->init(1);
  AwaitAnswers();  // queued for the first receiver
  plugin->setCallback(second);
  plugin->init(1);
  AwaitAnswers();
  engine::Frame::Tick(1.0f / 60);
  // The first answer was already queued when the callback changed. It is dropped when the queue
  // drains, and the single answer at the second receiver shows that it was not redirected there
  // either.
  EXPECT_TRUE(first->answers.empty());
  ASSERT_EQ(second->answers.size(), 1u);
  EXPECT_EQ(second->answers[0].what.substr(0, 11), "callback 1 ");

  // A null receiver is passed on as a Java null, not wrapped in a delegate, as the last line of
  // the log shows.
  plugin->setCallback(nullptr);
  EXPECT_EQ(Calls(), "setCallback(delegate)\ninit(1)\nsetCallback(delegate)\ninit(1)\nsetCallback(null)");
}

// The strings of every call (arguments and results) are local references that the call frees:
// after many calls the plug-in finds none of them still reachable.
TEST_F(JavaPluginTest, ManyCallsLeaveNoLocalReferenceBehind) {
  // Three calls a round make 9000. The loop stays in native code, where no return to Java frees
  // local references, so even one leaked per call would pile up.
  constexpr int kCalls = 3000;
  for (int i = 0; i < kCalls; ++i) {
    plugin->showBannerAds("banner " + std::to_string(i));
    ASSERT_EQ(plugin->getDeviceInfo(), "{\"model\":\"test\"}");
    plugin->reportLeaderboard("best_time", std::to_string(i));
  }
  EXPECT_EQ(Test().CallStatic<int32_t>("stillReachable"), 0);
}

TEST_F(JavaPluginTest, ThePluginInstanceIsKeptForTheProcess) {
  // The address is kept, not a copy, because the test is about identity: a second Start must leave
  // the same holder in place.
  const engine::java::JavaObject* first = &JavaPlugin::GetJavaIns();
  ASSERT_TRUE(*first);
  std::string error;
  auto again = JavaPlugin::Start({}, &error);
  ASSERT_NE(again, nullptr) << error;
  EXPECT_EQ(&JavaPlugin::GetJavaIns(), first);
}

}  // namespace
