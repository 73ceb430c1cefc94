/*
 * Checks calls from C++ into Java against a real JVM, using the test class bridgetest.Probe.
 * JavaClass::Find looks the class up, and calls on it or on an object pass C++ arguments and turn
 * the result into the C++ type asked for. The cases cover primitives, text, objects, exceptions,
 * calls on empty handles, local references and calls from another thread. A failed call does not
 * throw in C++; it logs an error and gives an empty value, so the error tests read the captured
 * log as well as the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "engine/java/JavaObject.h"
#include "tests/engine/java/TestJvm.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::java::JavaArg;
using engine::java::JavaClass;
using engine::java::JavaObject;

class JavaCallTest : public support::JavaTest {
 protected:
  // Looks the class up anew at each call, which works only once SetUp has started the JVM.
  JavaClass probe() { return JavaClass::Find("bridgetest.Probe"); }
};

TEST_F(JavaCallTest, StaticCallsCarryEachPrimitiveAndStringBothWays) {
  const JavaClass probe = this->probe();
  ASSERT_TRUE(probe);
  // The C++ types of the arguments choose the Java signature: two int32_t values look for a method
  // taking two ints, which is why longs below are spelled int64_t.
  EXPECT_EQ(probe.CallStatic<int32_t>("addInts", {2, -7}), -5);
  EXPECT_EQ(probe.CallStatic<int32_t>("addInts", {INT32_MAX, 0}), INT32_MAX);
  // 2^40 - 1 does not fit in 32 bits, so a value cut to an int on the way in or out would show.
  EXPECT_EQ(probe.CallStatic<int64_t>("addLongs", {int64_t{1} << 40, int64_t{-1}}), 1099511627775);
  EXPECT_EQ(probe.CallStatic<bool>("not", {true}), false);
  EXPECT_EQ(probe.CallStatic<bool>("not", {false}), true);
  EXPECT_EQ(probe.CallStatic<std::string>("describe", {-7, int64_t{-34359738368}, false, "text"}),
            "-7/-34359738368/false/text");
  const std::string owned = "owned";
  EXPECT_EQ(probe.CallStatic<std::string>("describe", {0, int64_t{0}, true, owned}), "0/0/true/owned");
}

TEST_F(JavaCallTest, InstanceCallsAndObjectArgumentsAndResults) {
  // The result's Java class is passed by name, because a JavaObject on the C++ side does not tell
  // which class the method's signature has to name.
  const JavaObject made = probe().CallStaticObject("make", "bridgetest.Probe", {"probe"});
  ASSERT_TRUE(made);
  EXPECT_EQ(made.Call<std::string>("greet", {"you"}), "probe greets you");
  EXPECT_EQ(made.Call<int32_t>("length"), 5);
  EXPECT_EQ(probe().CallStatic<std::string>("nameOf", {JavaArg::Object(made, "bridgetest.Probe")}), "probe");
  // An empty JavaObject travels as a Java null, still with a class name so that the method can be
  // found.
  EXPECT_EQ(probe().CallStatic<std::string>("nameOf", {JavaArg::Object(JavaObject(), "bridgetest.Probe")}),
            "null");

  const JavaObject copy = made;  // a second reference to the same object
  EXPECT_EQ(copy.Call<std::string>("greet", {"me"}), "probe greets me");
}

TEST_F(JavaCallTest, TextCrossesAsUtf16) {
  struct Case {
    std::string utf8;
    std::string units;
  };
  // The second column lists the UTF-16 units that Java sees, in hex. Each malformed byte becomes
  // its own fffd, so the three bytes of the encoded surrogate give three of them. U+1F600 needs a
  // pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give d83d and lower ten de00.
  const Case cases[] = {
      {"", ""},
      {"h\xC3\xA9llo", "68 e9 6c 6c 6f"},
      {"\xE6\x89\xAB\xE9\x9B\xB7", "626b 96f7"},  // 扫雷
      {"\xF0\x9F\x98\x80", "d83d de00"},          // U+1F600, outside the Basic Multilingual Plane
      {std::string("a\0b", 3), "61 0 62"},        // an embedded NUL stays one
      {"x\xFFy", "78 fffd 79"},                   // a byte that starts no character
      {"\xED\xA0\x80", "fffd fffd fffd"},         // a surrogate written as UTF-8
      {"\xC0\xAF", "fffd fffd"},                  // an overlong form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(probe().CallStatic<std::string>("units", {c.utf8}), c.units) << c.utf8;
  }
  EXPECT_EQ(probe().CallStatic<std::string>("fromUnits", {0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  // A high surrogate followed by a plain letter has no partner and comes back as U+FFFD. The
  // expected literal is split because the A would otherwise be read as a further digit of the hex
  // escape.
  EXPECT_EQ(probe().CallStatic<std::string>("fromUnits", {0xD83D, 0x41}),
            "\xEF\xBF\xBD"
            "A");
}

TEST_F(JavaCallTest, JavaExceptionsAreLoggedAndTheCallGivesAnEmptyValue) {
  engine::LogCapture log;
  probe().CallStatic("fail", {"boom"});
  EXPECT_EQ(probe().CallStatic<int32_t>("failWithInt"), 0);
  EXPECT_EQ(probe().CallStatic<std::string>("noSuchMethod"), "");
  // The second argument is a long, so the lookup is for addInts(IJ)I, which does not exist; the
  // value is not narrowed to fit.
  EXPECT_EQ(probe().CallStatic<int32_t>("addInts", {1, int64_t{2}}), 0);  // wrong parameter type
  EXPECT_FALSE(JavaClass::Find("bridgetest.Missing"));

  // One error for each of the five failures above, in call order. The check is fatal because the
  // lines below index into the list.
  ASSERT_EQ(log.Errors().size(), 5u);
  EXPECT_NE(
      log.Errors()[0].find("bridgetest.Probe.fail(Ljava/lang/String;)V threw "
                           "java.lang.IllegalStateException: boom at bridgetest.Probe.fail(Probe.java:"),
      std::string::npos)
      << log.Errors()[0];
  EXPECT_NE(log.Errors()[1].find("java.lang.ArithmeticException: no number"), std::string::npos)
      << log.Errors()[1];
  EXPECT_NE(log.Errors()[2].find(
                "bridgetest.Probe.noSuchMethod()Ljava/lang/String; threw java.lang.NoSuchMethodError"),
            std::string::npos)
      << log.Errors()[2];
  EXPECT_NE(log.Errors()[3].find("addInts(IJ)I threw java.lang.NoSuchMethodError"), std::string::npos)
      << log.Errors()[3];
  EXPECT_NE(log.Errors()[4].find("looking up bridgetest.Missing threw java.lang.NoClassDefFoundError"),
            std::string::npos)
      << log.Errors()[4];

  // Nothing is left pending: the next call works.
  EXPECT_EQ(probe().CallStatic<int32_t>("addInts", {1, 2}), 3);
}

// A default-made object or class refers to nothing; a call on it gives the empty value of the
// result type and logs one error.
TEST_F(JavaCallTest, CallsOnNothingAreLoggedErrors) {
  engine::LogCapture log;
  EXPECT_EQ(JavaObject().Call<std::string>("toString"), "");
  EXPECT_EQ(JavaClass().CallStatic<bool>("anything"), false);
  EXPECT_EQ(log.Errors().size(), 2u);
}

// Every call frees the local references it made: the strings handed to Java and those it
// returned become garbage at once. A call that kept them would keep them reachable (from the
// thread's local reference table) until the thread ends.
TEST_F(JavaCallTest, ManyCallsLeaveNoLocalReferenceBehind) {
  const JavaClass probe = this->probe();
  const JavaObject made = probe.CallStaticObject("make", "bridgetest.Probe", {"loop"});
  constexpr int kCalls = 5000;
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_EQ(probe.CallStatic<std::string>("fresh", {"seed"}), "seed!");
    // The number makes each argument a different string, so every pass hands Java a new one.
    probe.CallStatic("keepWeakly", {"argument " + std::to_string(i)});
    ASSERT_EQ(made.Call<int32_t>("length"), 4);
  }
  EXPECT_EQ(probe.CallStatic<int32_t>("stillReachable"), 0);
}

// JNI can be used only from a thread attached to the JVM. The worker attaches nothing itself, so
// the lookup and the call have to see to it.
TEST_F(JavaCallTest, ThreadsOfTheGameAreAttachedToCall) {
  int32_t sum = 0;
  std::thread worker([&] {
    sum = JavaClass::Find("bridgetest.Probe").CallStatic<int32_t>("addInts", {40, 2});
  });
  // Joining first makes sure the worker has written sum before it is read.
  worker.join();
  EXPECT_EQ(sum, 42);
}

}  // namespace
