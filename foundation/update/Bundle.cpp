/*
 * Converts between the bytes of a bundle file and a list of named entries. Read checks the header,
 * then cuts out the entries one after another and passes them to Add, so entries from a file meet
 * the same rules as entries added by code. Write puts out the fields in the order in which Read
 * takes them, with numbers in little-endian form, so a change of layout has to be made in both.
 * Read gives a complete bundle or a reason, never part of one.
 */
#include "foundation/update/Bundle.h"

#include <limits>

#include "foundation/update/SafePath.h"

namespace PelPlugin::Update {
namespace {

constexpr size_t kEntryHeadSize = 1 + 2 + 4;  // kind, name length, data length
constexpr size_t kMaxNameLength = 1024;

// Reads little-endian fields from a span, refusing to go past its end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t left() const { return bytes_.size() - position_; }
  // Comparing with what is left, rather than adding to the position, means a huge count cannot
  // overflow. On failure position_ and out stay as they were.
  bool Take(size_t count, std::span<const uint8_t>& out) {
    if (count > left()) return false;
    out = bytes_.subspan(position_, count);
    position_ += count;
    return true;
  }
  template <typename T>
  bool Number(T& out) {
    std::span<const uint8_t> raw;
    if (!Take(sizeof(T), raw)) return false;
    out = 0;
    // The lowest byte comes first: the bytes 02 01 read as a uint16_t give 0x0102.
    for (size_t i = 0; i < sizeof(T); ++i) out = static_cast<T>(out | (static_cast<T>(raw[i]) << (8 * i)));
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

template <typename T>
void PutNumber(std::vector<uint8_t>& out, T value) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The whole range from Template to Bytes counts as known, so a kind added outside it is refused
// until this test is widened.
bool IsKnownKind(uint8_t kind) {
  return kind >= static_cast<uint8_t>(BundleEntryKind::Template) &&
         kind <= static_cast<uint8_t>(BundleEntryKind::Bytes);
}

std::optional<Bundle> Refuse(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return std::nullopt;
}

std::string Text(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<Bundle> Bundle::Read(std::span<const uint8_t> bytes, std::string* error) {
  Reader in(bytes);
  std::span<const uint8_t> magic;
  uint16_t version = 0;
  uint16_t flags = 0;
  uint32_t count = 0;
  if (!in.Take(MAGIC.size(), magic) || Text(magic) != MAGIC) return Refuse(error, "not a bundle (bad magic)");
  if (!in.Number(version) || !in.Number(flags) || !in.Number(count)) return Refuse(error, "truncated header");
  if (version != VERSION) return Refuse(error, "unsupported bundle version " + std::to_string(version));
  if (flags != 0) return Refuse(error, "unknown header flags");
  // Every entry takes at least its head and a one-byte name, so a count beyond that is a lie.
  if (count > in.left() / (kEntryHeadSize + 1)) return Refuse(error, "entry count exceeds the file");

  Bundle bundle;
  // The check above bounds this allocation by the file's size: with at least 8 bytes per entry, 80
  // bytes left allow a count of at most 10.
  bundle.entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string where = "entry " + std::to_string(i) + ": ";
    uint8_t kind = 0;
    uint16_t nameLength = 0;
    uint32_t dataLength = 0;
    std::span<const uint8_t> name;
    std::span<const uint8_t> data;
    if (!in.Number(kind) || !in.Number(nameLength)) return Refuse(error, where + "truncated");
    if (!IsKnownKind(kind)) return Refuse(error, where + "unknown kind " + std::to_string(kind));
    if (nameLength == 0 || nameLength > kMaxNameLength) return Refuse(error, where + "bad name length");
    if (!in.Take(nameLength, name) || !in.Number(dataLength)) return Refuse(error, where + "truncated");
    // A dataLength of 0 is accepted and gives an entry with empty data.
    if (!in.Take(dataLength, data)) return Refuse(error, where + "data runs past the end of the file");
    std::string reason;
    // Add can still refuse an entry that was cut out whole, for its name or as a duplicate; its
    // reason follows the entry number.
    if (!bundle.Add(static_cast<BundleEntryKind>(kind), Text(name), Text(data), &reason)) {
      return Refuse(error, where + reason);
    }
  }
  if (in.left() != 0) return Refuse(error, "trailing bytes after the last entry");
  return bundle;
}

bool Bundle::Add(BundleEntryKind kind, std::string name, std::string data, std::string* error) {
  auto refuse = [error](std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return false;
  };
  if (!IsKnownKind(static_cast<uint8_t>(kind))) return refuse("unknown kind");
  if (name.size() > kMaxNameLength || !IsPlainFileName(name))
    return refuse("name \"" + name + "\" is not a plain file name");
  // Write stores the length in 32 bits, so the length of larger data would be cut short in the
  // file.
  if (data.size() > std::numeric_limits<uint32_t>::max()) return refuse("data of " + name + " too large");
  // Kind and name together identify an entry, so a Template and a Bytes entry may share a name.
  if (Find(name, kind) != nullptr) return refuse("duplicate entry " + name);
  entries_.push_back({kind, std::move(name), std::move(data)});
  return true;
}

std::vector<uint8_t> Bundle::Write() const {
  std::vector<uint8_t> out(MAGIC.begin(), MAGIC.end());
  PutNumber(out, VERSION);
  // The flags field, which Read accepts only as zero.
  PutNumber(out, uint16_t{0});
  PutNumber(out, static_cast<uint32_t>(entries_.size()));
  for (const auto& entry : entries_) {
    out.push_back(static_cast<uint8_t>(entry.kind));
    PutNumber(out, static_cast<uint16_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    PutNumber(out, static_cast<uint32_t>(entry.data.size()));
    out.insert(out.end(), entry.data.begin(), entry.data.end());
  }
  return out;
}

// The pointer leads into entries_, so a later Add may move the entry and leave the pointer
// dangling.
const BundleEntry* Bundle::Find(std::string_view name, BundleEntryKind kind) const {
  for (const auto& entry : entries_) {
    if (entry.kind == kind && entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace PelPlugin::Update
