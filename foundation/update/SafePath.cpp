/*
 * Purely lexical checks that never touch the disk: the path check cuts at each '/' and holds every
 * piece to the file name check.
 */
#include "foundation/update/SafePath.h"

namespace PelPlugin::Update {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; without it the literal would end there.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsContainedRelativePath(std::string_view path) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // An empty piece fails here, so "/a", "a//b" and "a/" are all refused.
    if (!IsPlainFileName(part)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace PelPlugin::Update
