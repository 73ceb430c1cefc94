/*
 * Stores an object's members in insertion order and finds them by name. Every lookup goes through
 * Find, which scans small objects and uses a lazily built hash index for larger ones. The index
 * holds positions in members_, so each change to the list must extend, rebuild or drop it. A token
 * that is stored takes the name of its member.
 */
#include "foundation/json/JObject.h"

#include <functional>

#include "foundation/json/JNone.h"
#include "foundation/json/JNull.h"

namespace PelPlugin::Data::Json {

namespace {
// Objects up to this size are searched linearly; larger ones keep a hash index.
constexpr size_t kLinearSearchLimit = 8;

size_t HashOf(std::string_view name) {
  return std::hash<std::string_view>()(name);
}
}  // namespace

JObject::~JObject() {
  // As an array's elements: the next member's token is fetched while this one is released.
  if (members_.size() < kLongList) return;
  for (size_t i = 0; i < members_.size(); ++i) {
    if (i + 1 < members_.size()) __builtin_prefetch(members_[i + 1].value.Referenced());
    members_[i].value.Reset();
  }
}

// Index 7 looks up the member named "7", not the eighth member.
JTokenRef JObject::operator[](int32_t index) const {
  return (*this)[std::string_view(std::to_string(index))];
}

JTokenRef JObject::operator[](std::string_view name) const {
  int32_t position = Find(name);
  if (position < 0) return Make<JNone>(std::string(name));
  const StoredMember& member = members_[static_cast<size_t>(position)];
  // The key goes along so that a scalar held in place can become a token with the right name.
  return member.value.Token(&member.key);
}

void JObject::Set(int32_t index, JTokenRef token) {
  Set(std::string_view(std::to_string(index)), std::move(token));
}

void JObject::Set(std::string_view name, JTokenRef token) {
  if (!token) token = Make<JNull>();
  int32_t position = Find(name);
  if (position >= 0) {
    StoredMember& member = members_[static_cast<size_t>(position)];
    token->SetName(member.key);
    member.value = ValueSlot(std::move(token));
    return;
  }
  // Copied before the token is renamed: `name` may view the token's own Name.
  MemberName key(name);
  token->SetName(key);
  members_.emplace_back(std::move(key), ValueSlot(std::move(token)));
  if (index_) IndexInsert(members_.size() - 1);
}

// For {"a":1,"b":2,"a":3} the third call finds "a" at position 0 and replaces its value, so the
// order stays a, b.
void JObject::SetParsedMember(const MemberName& name, ValueSlot&& value) {
  int32_t position = Find(name);
  if (position < 0) {
    AdoptMember(name, std::move(value));
    return;
  }
  StoredMember& member = members_[static_cast<size_t>(position)];
  if (value.kind() == ValueSlot::Kind::Token) value.Token()->SetName(member.key);
  member.value = std::move(value);
}

bool JObject::Remove(std::string_view name) {
  int32_t position = Find(name);
  if (position < 0) return false;
  members_.erase(static_cast<size_t>(position));
  // Erasing shifts the later members down by one, so their indexed positions no longer hold.
  if (index_) RebuildIndex();
  return true;
}

void JObject::Clear() {
  members_.clear();
  // Stale entries would send Find to positions that no longer exist.
  index_.reset();
}

std::vector<std::string_view> JObject::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(members_.size());
  for (const StoredMember& member : members_) keys.emplace_back(member.key);
  return keys;
}

// Although const, this may build index_, so a lookup is not a pure read of the object.
int32_t JObject::Find(std::string_view name) const {
  if (!index_) {
    if (members_.size() <= kLinearSearchLimit) {
      for (size_t i = 0; i < members_.size(); ++i)
        if (members_[i].key == name) return static_cast<int32_t>(i);
      return -1;
    }
    RebuildIndex();
  }
  // The slot count is a power of two, so the mask replaces a modulo and wraps the probe around.
  size_t mask = SlotCount() - 1;
  const uint32_t* slots = Slots();
  for (size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
    uint32_t entry = slots[slot];
    // A free slot ends the probe. The table is at most half full, so one is always reached.
    if (entry == 0) return -1;
    if (members_[entry - 1].key == name) return static_cast<int32_t>(entry - 1);
  }
}

void JObject::RebuildIndex() const {
  index_.reset();
  // An object that has shrunk to 8 members or fewer goes back to the linear scan.
  if (members_.size() <= kLinearSearchLimit) return;
  // Nine members need at least 18 slots, so the capacity doubles from 16 to 32.
  size_t capacity = 16;
  while (capacity < members_.size() * 2) capacity *= 2;
  // The extra element in front holds the slot count.
  index_ = std::make_unique<uint32_t[]>(capacity + 1);  // zeroed: every slot free
  index_[0] = static_cast<uint32_t>(capacity);
  for (size_t i = 0; i < members_.size(); ++i) IndexInsert(i);
}

void JObject::IndexInsert(size_t position) const {
  // Keep the table at most half full.
  if ((position + 1) * 2 > SlotCount()) {
    // With 32 slots the 17th member lands here and the table grows to 64. The rebuild indexes the
    // new member too, as it is already in members_.
    RebuildIndex();
    return;
  }
  size_t mask = SlotCount() - 1;
  uint32_t* slots = Slots();
  size_t slot = HashOf(members_[position].key) & mask;
  while (slots[slot] != 0) slot = (slot + 1) & mask;
  slots[slot] = static_cast<uint32_t>(position + 1);
}

JObjectRef JObject::Parse(std::string_view text) {
  JTokenRef token = JToken::Parse(text);
  return token ? token->GetObject() : JObjectRef();
}

JObjectRef JObject::OptParse(std::string_view text) {
  // The empty default marks failure, so a new object is made only when needed.
  JObjectRef object = OptParse(text, JObjectRef());
  return object ? object : Make<JObject>();
}

JObjectRef JObject::OptParse(std::string_view text, JObjectRef def) {
  try {
    JObjectRef object = Parse(text);
    return object ? object : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace PelPlugin::Data::Json
