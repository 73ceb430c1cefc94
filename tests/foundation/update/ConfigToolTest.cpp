#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The maker's tool sits beside the test suites in the build tree: <build>/tools/bombclear-config/.
std::filesystem::path ToolPath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" /
         "bombclear-config" / "bombclear-config";
}

// Runs tools/bombclear-config/test-tool.sh against the built tool: every command, its output and
// its one-line errors.
TEST(ConfigToolTest, EveryCommandBehaves) {
  const std::filesystem::path tool = ToolPath();
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "bombclear-config is not built at " << tool;
  // ctest names the source tree; run by hand, the content directory the build knows lies in it.
  const char* source = std::getenv("BOMBCLEAR_TEST_SOURCE_DIR");
  const std::filesystem::path root = source != nullptr
                                         ? std::filesystem::path(source)
                                         : std::filesystem::path(BOMBCLEAR_CONTENT_DIR).parent_path();
  const std::filesystem::path script = root / "tools/bombclear-config/test-tool.sh";
  const std::string command = "'" + script.string() + "' '" + tool.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << "see the FAIL lines above";
}

}  // namespace
