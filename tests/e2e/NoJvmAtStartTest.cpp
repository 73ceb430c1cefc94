#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "client/Client.h"
#include "client/native/NativeModule.h"
#include "engine/java/JavaVm.h"
#include "tests/e2e/GameFixture.h"

namespace bombclear::e2e {
namespace {

// The libraries mapped into this process that come from a Java runtime.
std::string JavaLibrariesMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string found;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("libjvm") != std::string::npos || line.find("/lib/jvm/") != std::string::npos) {
      found += line + "\n";
    }
  }
  return found;
}

class NoJvmAtStartTest : public GameFixture {};

// With the default build settings no Java plug-in is configured: the game starts, shows its
// first screen and plays a round without loading any part of a Java runtime.
TEST_F(NoJvmAtStartTest, APlainStartLoadsNoJavaRuntime) {
  Play("tap " + At(2, 2) + "\nwait 0.5");
  ASSERT_TRUE(PelPlugin::Client::Ins) << "the start-up made no client";
  EXPECT_EQ(PelPlugin::NativeModule::GetJavaIns().BackendName(), "desktop");
  EXPECT_FALSE(engine::java::JavaVm::IsRunning());
  EXPECT_EQ(JavaLibrariesMapped(), "");
}

}  // namespace
}  // namespace bombclear::e2e
