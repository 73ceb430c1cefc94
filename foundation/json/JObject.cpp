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

JObject::~JObject() = default;

JTokenRef JObject::operator[](int32_t index) const {
  return (*this)[std::string_view(std::to_string(index))];
}

JTokenRef JObject::operator[](std::string_view name) const {
  int32_t position = Find(name);
  if (position < 0) return Make<JNone>(std::string(name));
  return members_[static_cast<size_t>(position)].value;
}

void JObject::Set(int32_t index, JTokenRef token) {
  Set(std::string_view(std::to_string(index)), std::move(token));
}

void JObject::Set(std::string_view name, JTokenRef token) {
  if (!token) token = Make<JNull>();
  // Copied first: `name` may view the token's own Name or a member key.
  std::string key(name);
  token->SetName(key);
  int32_t position = Find(key);
  if (position >= 0) {
    members_[static_cast<size_t>(position)].value = std::move(token);
    return;
  }
  members_.push_back({std::move(key), std::move(token)});
  if (!index_.empty())
    IndexInsert(members_.size() - 1);
  else if (members_.size() > kLinearSearchLimit)
    RebuildIndex();
}

void JObject::AdoptMembers(std::string* keys, JTokenRef* values, size_t count) {
  members_.reserve(members_.size() + count);
  bool repeated = false;
  for (size_t i = 0; i < count; ++i) {
    values[i]->SetName(keys[i]);
    members_.push_back({std::move(keys[i]), std::move(values[i])});
  }
  // One pass over the finished list finds repeated names: pairwise for a few members, else while
  // the index is built.
  if (members_.size() <= kLinearSearchLimit) {
    for (size_t i = 1; i < members_.size() && !repeated; ++i)
      for (size_t j = 0; j < i; ++j)
        if (members_[j].key == members_[i].key) {
          repeated = true;
          break;
        }
  } else {
    size_t capacity = 16;
    while (capacity < members_.size() * 2) capacity *= 2;
    index_.assign(capacity, 0);
    size_t mask = capacity - 1;
    for (size_t i = 0; i < members_.size() && !repeated; ++i) {
      size_t slot = HashOf(members_[i].key) & mask;
      for (; index_[slot] != 0; slot = (slot + 1) & mask) {
        if (members_[index_[slot] - 1].key == members_[i].key) {
          repeated = true;
          break;
        }
      }
      index_[slot] = static_cast<uint32_t>(i + 1);
    }
  }
  if (!repeated) return;
  std::vector<JObjectMember> listed = std::move(members_);
  Clear();
  for (JObjectMember& member : listed) Set(member.key, std::move(member.value));
}

bool JObject::Remove(std::string_view name) {
  int32_t position = Find(name);
  if (position < 0) return false;
  members_.erase(members_.begin() + position);
  if (!index_.empty()) RebuildIndex();
  return true;
}

void JObject::Clear() {
  members_.clear();
  index_.clear();
}

std::vector<std::string_view> JObject::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(members_.size());
  for (const JObjectMember& member : members_) keys.emplace_back(member.key);
  return keys;
}

int32_t JObject::Find(std::string_view name) const {
  if (index_.empty()) {
    for (size_t i = 0; i < members_.size(); ++i)
      if (members_[i].key == name) return static_cast<int32_t>(i);
    return -1;
  }
  size_t mask = index_.size() - 1;
  for (size_t slot = HashOf(name) & mask;; slot = (slot + 1) & mask) {
    uint32_t entry = index_[slot];
    if (entry == 0) return -1;
    if (members_[entry - 1].key == name) return static_cast<int32_t>(entry - 1);
  }
}

void JObject::RebuildIndex() {
  index_.clear();
  if (members_.size() <= kLinearSearchLimit) return;
  size_t capacity = 16;
  while (capacity < members_.size() * 2) capacity *= 2;
  index_.assign(capacity, 0);
  for (size_t i = 0; i < members_.size(); ++i) IndexInsert(i);
}

void JObject::IndexInsert(size_t position) {
  // Keep the table at most half full.
  if ((position + 1) * 2 > index_.size()) {
    RebuildIndex();
    return;
  }
  size_t mask = index_.size() - 1;
  size_t slot = HashOf(members_[position].key) & mask;
  while (index_[slot] != 0) slot = (slot + 1) & mask;
  index_[slot] = static_cast<uint32_t>(position + 1);
}

JObjectRef JObject::Parse(std::string_view text) {
  JTokenRef token = JToken::Parse(text);
  return token ? token->GetObject() : JObjectRef();
}

JObjectRef JObject::OptParse(std::string_view text) {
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
