// The plug-in factory starting the JVM itself, in a process of its own (the test's CMake entry
// java_tests_fresh_jvm): a class path without the plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/native/NativePluginFactory.h"
#include "engine/assets/Resources.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaVm.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace PelPlugin {
namespace {

// The bridge's test jar: the first entry of the test class path. It holds no plug-in.
std::filesystem::path JarWithoutThePlugin() {
  const std::string jars = BOMBCLEAR_TEST_JARS;
  return jars.substr(0, jars.find(':'));
}

// A class path naming a jar without the plug-in starts the JVM with that jar, finds no plug-in,
// says so, and leaves the desktop plug-in to answer. The jar is named relative to the content
// directory, as a build's settings would name a jar shipped with the content.
TEST(FreshJvmTest, AClassPathWithoutThePluginLeavesTheDesktopPluginToAnswer) {
  ASSERT_FALSE(engine::java::JavaVm::IsRunning());
  const std::string relative =
      std::filesystem::relative(JarWithoutThePlugin(), engine::Resources::ContentDirectory()).string();
  ASSERT_FALSE(relative.empty());
  ASSERT_NE(relative.front(), '/');

  std::string settings = support::ReadFile(BuildSettings::File());
  const std::string unset = "\"ClassPath\": \"\"";
  const size_t at = settings.find(unset);
  ASSERT_NE(at, std::string::npos) << "the default settings name no empty class path";
  settings.replace(at, unset.size(), "\"ClassPath\": \"" + relative + "\"");
  support::TempDir dir{"bombclear-fresh-jvm"};
  std::ofstream(dir / "settings.json") << settings;
  BuildSettings::UseFile(dir / "settings.json");

  engine::LogCapture log;
  EXPECT_EQ(CreateNativePlugin()->BackendName(), "desktop");
  BuildSettings::UseFile({});

  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(
      log.Errors()[0].find("looking up com.pelmora.NativePluginBase threw java.lang.NoClassDefFoundError"),
      std::string::npos)
      << log.Errors()[0];
  EXPECT_EQ(log.Errors()[1],
            "[NativeModule] the Java plug-in on \"" + relative +
                "\" cannot start: no plug-in instance from com.pelmora.NativePluginBase.ins() "
                "(see the log); the desktop plug-in answers instead");
  // The JVM runs with the jar the relative entry named.
  EXPECT_TRUE(engine::java::JavaVm::IsRunning());
  EXPECT_TRUE(engine::java::JavaClass::Find("bridgetest.Probe"));
}

}  // namespace
}  // namespace PelPlugin
