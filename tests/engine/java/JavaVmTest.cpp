/*
 * Checks which libjvm files JavaVm::LibJvmCandidates offers, and in what order, by pointing
 * JAVA_HOME at temporary directories. The JVM itself is never started here.
 */
#include "engine/java/JavaVm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::java::JavaVm;

// JAVA_HOME belongs to the whole process, so its value is copied before a test changes it and put
// back afterwards. An empty value is restored as unset.
class JavaHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("JAVA_HOME")) saved_ = home;
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("JAVA_HOME");
    } else {
      setenv("JAVA_HOME", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

TEST_F(JavaHomeTest, JavaHomeComesFirstAndEveryFileOnce) {
  support::TempDir home;
  fs::create_directories(home.Path() / "lib/server");
  // An empty file is enough, since the candidates are listed and not loaded.
  std::ofstream(home.Path() / "lib/server/libjvm.so") << "";
  setenv("JAVA_HOME", home.Path().c_str(), 1);

  const auto candidates = JavaVm::LibJvmCandidates();
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front(), home.Path() / "lib/server/libjvm.so");
  for (const auto& file : candidates) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
    // Compares the files themselves and not their paths, so one library reached through a symbolic
    // link counts as a duplicate.
    EXPECT_EQ(std::count_if(candidates.begin(), candidates.end(),
                            [&](const fs::path& other) { return fs::equivalent(file, other); }),
              1)
        << file;
  }
}

TEST_F(JavaHomeTest, AJavaHomeWithoutAJvmIsPassedOver) {
  support::TempDir home;
  setenv("JAVA_HOME", home.Path().c_str(), 1);
  for (const auto& file : JavaVm::LibJvmCandidates()) {
    // Three parents up from lib/server/libjvm.so is the Java home the candidate came from.
    EXPECT_NE(file.parent_path().parent_path().parent_path(), home.Path());
  }
}

}  // namespace
