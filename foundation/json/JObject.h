#pragma once

#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "foundation/json/IToJson.h"
#include "foundation/json/JCollection.h"
#include "foundation/json/TokenList.h"
#include "foundation/json/ValueSlot.h"

namespace PelPlugin::Data::Json {

// One member of an object as stored: the name (the same shared text as its token's Name()) and
// its value.
struct StoredMember {
  StoredMember(MemberName name, ValueSlot&& stored) : key(std::move(name)), value(std::move(stored)) {}

  MemberName key;
  ValueSlot value;
};

// One member of an object as a caller sees it: the name it is stored under and its token.
struct JObjectMember {
  const MemberName& key;
  const JTokenRef& value;
};

// The members of an object with their tokens, in order; each scalar held in place becomes a token
// as it is reached. Valid until the object changes.
class JObjectMembers {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = JObjectMember;
    using difference_type = std::ptrdiff_t;
    using reference = JObjectMember;

    Iterator() = default;
    explicit Iterator(const StoredMember* at) : at_(at) {}
    JObjectMember operator*() const { return Member(*at_); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(at_++); }
    bool operator==(const Iterator& other) const = default;

   private:
    const StoredMember* at_ = nullptr;
  };

  JObjectMembers(const StoredMember* members, size_t count) : members_(members), count_(count) {}
  Iterator begin() const { return Iterator(members_); }
  Iterator end() const { return Iterator(members_ + count_); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  JObjectMember operator[](size_t position) const { return Member(members_[position]); }
  JObjectMember front() const { return Member(members_[0]); }
  JObjectMember back() const { return Member(members_[count_ - 1]); }

 private:
  static JObjectMember Member(const StoredMember& member) {
    return {member.key, member.value.Token(&member.key)};
  }

  const StoredMember* members_;
  size_t count_;
};

// A JSON object: members by exact, case-sensitive name, enumerated in insertion order. Replacing
// the value of an existing name keeps its position; a removed member's place closes up and later
// members go last.
class JObject final : public JCollection, public IToJson {
 public:
  JObject() : JCollection(JType::Object) {}
  ~JObject() override;

  // The member named by the decimal text of the index; a JNone if absent.
  JTokenRef operator[](int32_t index) const override;
  // The member, or a new JNone carrying the requested name (not stored).
  JTokenRef operator[](std::string_view name) const override;
  void Set(int32_t index, JTokenRef token) override;
  // Replaces an existing member in place or appends; an empty reference stores a JNull. The stored
  // token's Name becomes `name`.
  void Set(std::string_view name, JTokenRef token) override;
  void Add(std::string_view name, JTokenRef token) { Set(name, std::move(token)); }
  // Stores JToken::Create(value).
  template <class V>
  requires(!std::is_convertible_v<const V&, JTokenRef>) void Add(std::string_view name, const V& value) {
    Set(name, Create(value));
  }
  // Removes the member if present; true when there was one.
  bool Remove(std::string_view name);
  void Clear();
  bool ContainsKey(std::string_view name) const { return Find(name) >= 0; }
  // The member names in order (views valid until the object changes).
  std::vector<std::string_view> Keys() const;
  // The members with the names they are stored under, in order (valid until the object changes).
  JObjectMembers Members() const { return {members_.data(), members_.size()}; }
  // The members as stored, for walks that need no tokens (writing the tree out).
  std::span<const StoredMember> StoredMembers() const { return {members_.data(), members_.size()}; }
  // Reserves room for `count` members (parsing and builders that know their size).
  void Reserve(int32_t count) { members_.reserve(static_cast<size_t>(count)); }

  int32_t Count() const override { return static_cast<int32_t>(members_.size()); }
  const JTokenRef& ElementAt(int32_t position) const override {
    const StoredMember& member = members_[static_cast<size_t>(position)];
    return member.value.Token(&member.key);
  }

  JObjectRef AsObject() const override { return Self(); }
  JObjectRef GetObject() const override { return Self(); }
  JObjectRef OptObject(JObjectRef) const override { return Self(); }
  JObjectRef ToJson() override { return Self(); }

  // The top-level object of the text; empty when the top level is not an object (or there is no
  // token); throws JsonException on malformed text.
  static JObjectRef Parse(std::string_view text);
  // The object, or a new empty object on any failure or when the top level is not an object.
  static JObjectRef OptParse(std::string_view text);
  static JObjectRef OptParse(std::string_view text, JObjectRef def);

 private:
  friend class ParsedObject;
  // Appends a member of a parsed object whose name the parser knows to be new, without a lookup.
  // (A scalar held in place takes its name when it becomes a token.)
  void AdoptMember(const MemberName& name, ValueSlot&& value) {
    if (value.kind() == ValueSlot::Kind::Token) value.Token()->SetName(name);
    members_.emplace_back(name, std::move(value));
    if (index_) IndexInsert(members_.size() - 1);
  }
  // Stores a parsed value under a name the object may have already: the last value wins at the
  // first one's place, as Set does.
  void SetParsedMember(const MemberName& name, ValueSlot&& value);
  JObjectRef Self() const { return JObjectRef(const_cast<JObject*>(this)); }
  // Position of the member, or -1.
  int32_t Find(std::string_view name) const;
  void RebuildIndex() const;
  void IndexInsert(size_t position) const;

  TokenList<StoredMember> members_;
  // Open-addressing table of member positions + 1 (0 = free slot). Built by the first lookup in an
  // object past a handful of members and kept up to date from then on, so that lookups stay
  // constant-time and objects nobody looks into (most of a parsed document) never pay for one.
  // One pointer wide, as most objects never have one: the slot count first, then the slots.
  mutable std::unique_ptr<uint32_t[]> index_;
  uint32_t* Slots() const { return index_.get() + 1; }
  size_t SlotCount() const { return index_ ? index_[0] : 0; }
};

}  // namespace PelPlugin::Data::Json
