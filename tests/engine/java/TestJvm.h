#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/java/JavaVm.h"
#include "tests/support/EngineFixture.h"

namespace support {

// The bridge's tests run on a real JVM, started once per test process (JNI allows one) with the
// test classes on its class path. -Xcheck:jni makes the JVM check every JNI call the bridge
// makes and stop the process on a misuse.
class JavaTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::java::JavaVm::Options options;
    std::istringstream jars(BOMBCLEAR_TEST_JARS);
    for (std::string jar; std::getline(jars, jar, ':');) options.classPath.emplace_back(jar);
    options.jvmOptions = {"-Xcheck:jni", "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1"};
    std::string error;
    ASSERT_TRUE(engine::java::JavaVm::Start(options, &error)) << error;
  }
};

}  // namespace support
