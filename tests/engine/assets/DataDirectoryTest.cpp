/*
 * Checks which directory DataDirectory settles on for the game's data: the command line's path,
 * then BOMBCLEAR_DATA_DIR, then XDG_DATA_HOME, then HOME, and an exception when none is given. The
 * parameterised cases cover that order; the single tests cover a relative path, an existing
 * directory and the failures. Tests that depend on the variables change the process's real
 * environment through ScopedEnvironment, which restores it when the test ends.
 */
#include "engine/assets/DataDirectory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets the variables a case needs and puts every one back as it was afterwards, so a
// case never leaks its environment into the next.
class ScopedEnvironment {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string before Apply runs, because setenv or unsetenv may
    // invalidate the pointer from getenv.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  ~ScopedEnvironment() {
    // Newest first, so a variable set twice ends at its oldest value: with HOME "a" set to "b" and
    // then "c", the saved values are "a" and "b", and undoing applies "b", then "a".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->name, it->value);
  }

 private:
  struct Saved {
    // Only the pointer is kept, so the name must outlive the ScopedEnvironment; string literals
    // do.
    const char* name;
    std::optional<std::string> value;
  };
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<Saved> saved_;
};

// Each value is relative to a temporary root ("" sets the variable to an empty string,
// nullopt leaves it unset); `expected` is relative to the same root.
struct ResolutionCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::optional<std::string> commandLine;
  std::optional<std::string> bombclearDataDir;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

class DataDirectoryResolution : public ::testing::TestWithParam<ResolutionCase> {};

std::optional<std::string> UnderRoot(const support::TempDir& root, const std::optional<std::string>& value) {
  // An empty value stays empty: joined to the root it would become a real path, and the cases for
  // empty variables would test nothing.
  if (!value || value->empty()) return value;
  return (root / *value).string();
}

TEST_P(DataDirectoryResolution, PicksTheFirstSourceGivenAndCreatesIt) {
  const ResolutionCase& c = GetParam();
  support::TempDir root;
  ScopedEnvironment env;
  env.Set("BOMBCLEAR_DATA_DIR", UnderRoot(root, c.bombclearDataDir));
  env.Set("XDG_DATA_HOME", UnderRoot(root, c.xdgDataHome));
  env.Set("HOME", UnderRoot(root, c.home));
  std::optional<fs::path> commandLine;
  if (c.commandLine) commandLine = root / *c.commandLine;

  const fs::path dir = DataDirectory::Resolve(commandLine);

  EXPECT_EQ(dir, root / c.expected);
  EXPECT_EQ(DataDirectory::Get(), dir);
  // The test creates none of these directories itself, so Resolve must make the whole chain, as in
  // "home/.local/share/bombclear".
  EXPECT_TRUE(fs::is_directory(dir));
}

// Lower-ranked sources are filled in too where there are some, so a wrong order yields a different
// path. The first two sources are used as they stand, while XDG_DATA_HOME and HOME get a
// subdirectory appended.
INSTANTIATE_TEST_SUITE_P(
    Order, DataDirectoryResolution,
    ::testing::Values(
        ResolutionCase{"CommandLineFirst", "cli/data", "env", "xdg", "home", "cli/data"},
        ResolutionCase{"EnvironmentVariableNext", std::nullopt, "env/data", "xdg", "home", "env/data"},
        ResolutionCase{"EmptyVariableIsNotGiven", std::nullopt, "", "xdg", "home", "xdg/bombclear"},
        ResolutionCase{"XdgDataHomeNext", std::nullopt, std::nullopt, "xdg", "home", "xdg/bombclear"},
        ResolutionCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "home",
                       "home/.local/share/bombclear"},
        ResolutionCase{"EmptyXdgDataHomeFallsBackToHome", std::nullopt, std::nullopt, "", "home",
                       "home/.local/share/bombclear"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DataDirectory, IgnoresARelativeXdgDataHome) {
  support::TempDir root;
  ScopedEnvironment env;
  env.Set("BOMBCLEAR_DATA_DIR", std::nullopt);
  env.Set("XDG_DATA_HOME", "relative/xdg");
  env.Set("HOME", root.Path().string());

  EXPECT_EQ(DataDirectory::Resolve(std::nullopt), root / ".local/share/bombclear");
}

TEST(DataDirectory, KeepsAnExistingDirectoryAndItsFiles) {
  support::TempDir root;
  const fs::path dir = root / "data";
  fs::create_directory(dir);
  // The temporary stream closes at the end of this statement, so the file is on disk before
  // Resolve runs.
  std::ofstream(dir / "prefs.db") << "kept";

  EXPECT_EQ(DataDirectory::Resolve(dir), dir);
  EXPECT_TRUE(fs::exists(dir / "prefs.db"));
}

TEST(DataDirectory, ThrowsWhenThePathCannotBeADirectory) {
  support::TempDir root;
  std::ofstream(root / "file") << "not a directory";

  // The first path is itself a file; the second has a file as its parent, so it cannot be created.
  for (const fs::path& dir : {root / "file", root / "file" / "below"}) {
    SCOPED_TRACE(dir);
    try {
      DataDirectory::Resolve(dir);
      // Records the failure without leaving the loop, so the second path is still tried.
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(dir.string()), std::string::npos) << error.what();
    }
  }
}

TEST(DataDirectory, ThrowsWhenNothingNamesADirectory) {
  ScopedEnvironment env;
  // All three are cleared because the machine running the test normally has HOME set, which would
  // be enough to name a directory.
  env.Set("BOMBCLEAR_DATA_DIR", std::nullopt);
  env.Set("XDG_DATA_HOME", std::nullopt);
  env.Set("HOME", std::nullopt);

  EXPECT_THROW(DataDirectory::Resolve(std::nullopt), std::runtime_error);
}

}  // namespace
}  // namespace engine
