// The desktop zoom step comes from the build settings; a value no player could use falls back.
#include <gtest/gtest.h>

#include <fstream>

#include "board/BombClearManager.h"
#include "engine/core/Log.h"
#include "foundation/storage/BuildSettings.h"
#include "tests/support/TempDir.h"

namespace bombclear {
namespace {

TEST(DesktopZoomStepTest, TheBuildSettingGivesTheStepWithinItsRange) {
  // Checked before the loop, while no case has yet pointed the settings at another file.
  EXPECT_FLOAT_EQ(BombClearManager::DesktopZoomStep(), 0.05f) << "the default build's own file";
  const support::TempDir dir("bombclear-zoom-step");
  struct Case {
    const char* settings;
    float step;
  };
  // Zero is outside the range and 1 inside it: 0, -0.1 and 3 all give 0.05, as do a string and a
  // missing key.
  const Case cases[] = {
      {R"({"DesktopPlay": {"ZoomStep": 0.2}})", 0.2f},
      {R"({"DesktopPlay": {"ZoomStep": 1}})", 1.0f},
      {R"({"DesktopPlay": {"ZoomStep": 0}})", 0.05f},
      {R"({"DesktopPlay": {"ZoomStep": -0.1}})", 0.05f},
      {R"({"DesktopPlay": {"ZoomStep": 3}})", 0.05f},
      {R"({"DesktopPlay": {"ZoomStep": "big"}})", 0.05f},
      {R"({"DesktopPlay": {}})", 0.05f},
      {R"({})", 0.05f},
  };
  engine::Log::SetQuiet(true);
  int n = 0;
  for (const Case& c : cases) {
    const auto file = dir.Path() / ("settings" + std::to_string(n++) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // UseFile gets the path.
    std::ofstream(file) << c.settings;
    PelPlugin::BuildSettings::UseFile(file);
    // EXPECT rather than ASSERT: a failed case still reaches the two resets below, whose state is
    // static and outlives this test.
    EXPECT_FLOAT_EQ(BombClearManager::DesktopZoomStep(), c.step) << c.settings;
  }
  PelPlugin::BuildSettings::UseFile({});
  engine::Log::SetQuiet(false);
}

}  // namespace
}  // namespace bombclear
