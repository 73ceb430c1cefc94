#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

#include "tests/support/Secrets.h"

namespace support {

TempDir::TempDir(std::string_view prefix, Contents contents) : contents_(contents) {
  // mkdtemp creates the directory atomically with a unique name, so two processes never share one.
  std::string pattern = (std::filesystem::temp_directory_path() / std::string(prefix)).string() + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary directory " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  if (contents_ == Contents::Game) {
    for (const std::string& leak : Secrets::FindIn(path_)) ADD_FAILURE() << leak;
  }
  std::error_code ignored;  // a destructor must not throw; a leftover directory is harmless
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace support
