#pragma once

#include <filesystem>
#include <string_view>

namespace support {

// A fresh, empty directory under the system's temporary directory, removed with everything in it
// when the object goes out of scope. Each instance gets its own directory, so tests running in
// parallel processes never see each other's files.
class TempDir {
 public:
  // `prefix` starts the directory's name, which helps when a failed test leaves files to look at.
  explicit TempDir(std::string_view prefix = "bombclear-test");
  ~TempDir();

  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of `relative` inside the directory; nothing is created.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

}  // namespace support
