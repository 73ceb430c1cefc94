#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/update/Patch.h"

namespace PelPlugin::Update {

// Patch files by file name, enumerated in insertion order; replacing an entry keeps its place.
// Patch sets are a handful of files, so a list searched from the front serves.
class PatchMap {
 public:
  using Entry = std::pair<std::string, Patch>;

  // Sets or replaces the entry of that name.
  void Set(std::string_view name, const Patch& patch);
  // The entry of that name, or null.
  const Patch* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  const Entry& operator[](std::size_t position) const { return entries_[position]; }

  bool operator==(const PatchMap& other) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace PelPlugin::Update
