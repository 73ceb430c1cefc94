#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PelPlugin::Update {

// What an entry of a downloaded bundle holds.
enum class BundleEntryKind : uint8_t {
  Template = 1,  // the JSON text of a template, as the packaged content holds it
  Text = 2,      // a text asset (UTF-8)
  Bytes = 3,     // a binary asset
};

struct BundleEntry {
  BundleEntryKind kind;
  std::string name;  // a plain file name: the last component of the resource path
  std::string data;
};

// A downloaded bundle: a small container of named entries, laid out as BUNDLE_FORMAT.md describes.
// Reading checks every length against what is left of the input, so a truncated or hostile file is
// refused as a whole with a reason instead of being read past its end.
class Bundle {
 public:
  static constexpr std::string_view MAGIC = "BCBN";
  static constexpr uint16_t VERSION = 1;

  // The parsed bundle, or nullopt with `error` (when given) saying why it was refused.
  static std::optional<Bundle> Read(std::span<const uint8_t> bytes, std::string* error = nullptr);
  // Adds an entry; false (nothing added, `error` set) for a name that is not a plain file name,
  // a duplicate of name and kind, or data too large for the format.
  bool Add(BundleEntryKind kind, std::string name, std::string data, std::string* error = nullptr);
  std::vector<uint8_t> Write() const;

  // The entry of that name and kind, or null.
  const BundleEntry* Find(std::string_view name, BundleEntryKind kind) const;
  const std::vector<BundleEntry>& Entries() const { return entries_; }

 private:
  std::vector<BundleEntry> entries_;
};

}  // namespace PelPlugin::Update
