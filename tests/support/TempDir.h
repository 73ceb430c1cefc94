#pragma once

#include <filesystem>
#include <string_view>

namespace support {

// A fresh, empty directory under the system's temporary directory, removed with everything in it
// when the object goes out of scope. Each instance gets its own directory, so tests running in
// parallel processes never see each other's files.
//
// Before it goes, it looks through its files for the secrets known to the test run (Secrets.h) and
// fails the running test for every file that holds one in the clear: whatever a test's game wrote
// there (its log, its preference store, its analytics lines) is checked, in every test.
class TempDir {
 public:
  enum class Contents {
    Game,   // what the game under test writes: checked for secrets
    Peers,  // what the game's peers keep, which holds secrets by design (the service double's store,
            // the address handed to the browser stand-in): not checked
  };

  // `prefix` starts the directory's name, which helps when a failed test leaves files to look at.
  explicit TempDir(std::string_view prefix = "bombclear-test", Contents contents = Contents::Game);
  ~TempDir();

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `relative` inside the directory; nothing is created.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
  Contents contents_;
};

}  // namespace support
