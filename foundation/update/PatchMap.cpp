/*
 * Keeps patches in a vector searched by exact name, so a name occurs once. A pointer from Find
 * leads into that vector and may dangle after Set adds another entry.
 */
#include "foundation/update/PatchMap.h"

#include <algorithm>

namespace PelPlugin::Update {

void PatchMap::Set(std::string_view name, const Patch& patch) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.first == name; });
  if (it != entries_.end()) {
    it->second = patch;
  } else {
    entries_.emplace_back(std::string(name), patch);
  }
}

const Patch* PatchMap::Find(std::string_view name) const {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.first == name; });
  return it != entries_.end() ? &it->second : nullptr;
}

}  // namespace PelPlugin::Update
