/*
 * Checks Java interfaces implemented by C++ handlers. A JavaProxy gives Java an object of the
 * named interface; calls on it are queued, and engine::Frame::Tick later runs the handler with the
 * method name and the converted arguments. The fixture's listener records each call in a list the
 * tests examine after a tick. Nothing may arrive before the tick, and destroying the proxy drops
 * what is still queued.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaProxy.h"
#include "tests/engine/java/TestJvm.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::java::JavaArg;
using engine::java::JavaClass;
using engine::java::JavaProxy;
using engine::java::JavaValue;

struct Received {
  std::string method;
  std::vector<JavaValue> args;
  // Taken inside the handler, so it shows where the handler ran and not which thread made the Java
  // call.
  std::thread::id thread;
};

class JavaProxyTest : public support::JavaTest {
 protected:
  void SetUp() override {
    // Starts the JVM, so it has to come before the class lookup.
    support::JavaTest::SetUp();
    probe = JavaClass::Find("bridgetest.Probe");
  }

  JavaProxy MakeListener() {
    return JavaProxy("bridgetest.Listener",
                     [this](const std::string& method, const std::vector<JavaValue>& args) {
                       received.push_back({method, args, std::this_thread::get_id()});
                     });
  }
  static JavaArg AsListener(const JavaProxy& proxy) {
    // Names the interface and not the proxy's own class, so that the signature matches a Java
    // parameter of type Listener.
    return JavaArg::Object(proxy.object(), "bridgetest.Listener");
  }

  JavaClass probe;
  std::vector<Received> received;
};

TEST_F(JavaProxyTest, CallsFromAJavaThreadReachTheHandlerOnTheMainThreadAtTheNextFrame) {
  const JavaProxy listener = MakeListener();
  ASSERT_TRUE(listener.object());
  // A single tick has to bring all three calls, so they must be queued by the time this returns.
  probe.CallStatic("callFromThread", {AsListener(listener), "hello \xE6\x89\xAB\xE9\x9B\xB7"});
  EXPECT_TRUE(received.empty()) << "delivered before the frame drained the queue";

  engine::Frame::Tick(1.0f / 60);
  ASSERT_EQ(received.size(), 3u);
  for (const Received& r : received) EXPECT_EQ(r.thread, std::this_thread::get_id()) << r.method;

  EXPECT_EQ(received[0].method, "onNumbers");
  ASSERT_EQ(received[0].args.size(), 3u);
  EXPECT_EQ(received[0].args[0].As<int32_t>(), 7);
  EXPECT_EQ(received[0].args[1].As<int64_t>(), int64_t{1} << 40);
  // A Java boolean must arrive as a bool and not as a number.
  EXPECT_TRUE(received[0].args[2].Is<bool>());
  EXPECT_EQ(received[0].args[2].As<bool>(), true);

  EXPECT_EQ(received[1].method, "onText");
  ASSERT_EQ(received[1].args.size(), 2u);
  EXPECT_EQ(received[1].args[0].As<std::string>(), "hello \xE6\x89\xAB\xE9\x9B\xB7");
  EXPECT_TRUE(received[1].args[1].IsNull());

  EXPECT_EQ(received[2].args[0].As<std::string>(), "probe-thread");
  // An object argument is kept in the recorded value and can be handed back to Java after the
  // handler has returned.
  const auto boxed = received[2].args[1].As<engine::java::JavaObject>();
  EXPECT_EQ(probe.CallStatic<std::string>("nameOf", {JavaArg::Object(boxed, "bridgetest.Probe")}), "boxed");

  engine::Frame::Tick(1.0f / 60);
  EXPECT_EQ(received.size(), 3u) << "a call is delivered once";
}

TEST_F(JavaProxyTest, ObjectMethodsAreAnsweredInJavaAndValueMethodsRefused) {
  const JavaProxy listener = MakeListener();
  const std::string described = probe.CallStatic<std::string>(
      "describeProxy", {JavaArg::Object(listener.object(), "java.lang.Object")});
  EXPECT_NE(described.find("of bridgetest.Listener equal to itself: true"), std::string::npos) << described;
  // The handler runs only at a later tick, so it has no answer ready for a method that must return
  // a value; Java gets an exception instead.
  EXPECT_EQ(probe.CallStatic<std::string>("askAnswer", {AsListener(listener)}),
            "java.lang.UnsupportedOperationException");
  // Ticking shows that neither the Object methods nor the refused call was queued for the handler.
  engine::Frame::Tick(1.0f / 60);
  EXPECT_TRUE(received.empty());
}

TEST_F(JavaProxyTest, CallsQueuedForADestroyedProxyAreDropped) {
  // Held by pointer so that the proxy can be destroyed between the Java calls and the tick that
  // would deliver them.
  auto listener = std::make_unique<JavaProxy>(MakeListener());
  probe.CallStatic("callFromThread", {AsListener(*listener), "late"});
  listener.reset();
  engine::Frame::Tick(1.0f / 60);
  EXPECT_TRUE(received.empty());
}

TEST_F(JavaProxyTest, AMissingInterfaceGivesNoProxy) {
  engine::LogCapture log;
  const JavaProxy proxy("bridgetest.NoSuchListener",
                        [](const std::string&, const std::vector<JavaValue>&) {});
  // The failed lookup leaves an empty object and one logged error; the constructor does not throw.
  EXPECT_FALSE(proxy.object());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("looking up bridgetest.NoSuchListener"), std::string::npos)
      << log.Errors()[0];
}

}  // namespace
