#pragma once

#include <iterator>
#include <span>
#include <vector>

#include "foundation/json/JCollection.h"
#include "foundation/json/TokenList.h"
#include "foundation/json/ValueSlot.h"

namespace PelPlugin::Data::Json {

// The elements of an array as tokens, in order; each scalar held in place becomes a token as it is
// reached. Valid until the array changes.
class JArrayItems {
 public:
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = JTokenRef;
    using difference_type = std::ptrdiff_t;
    using pointer = const JTokenRef*;
    using reference = const JTokenRef&;

    Iterator() = default;
    explicit Iterator(const ValueSlot* at) : at_(at) {}
    reference operator*() const { return at_->Token(); }
    pointer operator->() const { return &at_->Token(); }
    reference operator[](difference_type offset) const { return at_[offset].Token(); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) { return Iterator(at_++); }
    Iterator& operator--() {
      --at_;
      return *this;
    }
    Iterator operator--(int) { return Iterator(at_--); }
    Iterator& operator+=(difference_type offset) {
      at_ += offset;
      return *this;
    }
    Iterator& operator-=(difference_type offset) {
      at_ -= offset;
      return *this;
    }
    friend Iterator operator+(Iterator it, difference_type offset) { return it += offset; }
    friend Iterator operator+(difference_type offset, Iterator it) { return it += offset; }
    friend Iterator operator-(Iterator it, difference_type offset) { return it -= offset; }
    friend difference_type operator-(Iterator a, Iterator b) { return a.at_ - b.at_; }
    friend auto operator<=>(Iterator a, Iterator b) = default;

   private:
    const ValueSlot* at_ = nullptr;
  };

  JArrayItems(const ValueSlot* slots, size_t count) : slots_(slots), count_(count) {}
  Iterator begin() const { return Iterator(slots_); }
  Iterator end() const { return Iterator(slots_ + count_); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const JTokenRef& operator[](size_t position) const { return slots_[position].Token(); }
  const JTokenRef& front() const { return slots_[0].Token(); }
  const JTokenRef& back() const { return slots_[count_ - 1].Token(); }

 private:
  const ValueSlot* slots_;
  size_t count_;
};

// A JSON array with the usual list operations. Storing an empty reference stores a JNull; storing
// does not change an element's Name.
class JArray final : public JCollection {
 public:
  JArray() : JCollection(JType::Array) {}
  // Create() of each item, in order.
  template <std::ranges::range R>
  requires(!std::is_convertible_v<const R&, JTokenRef>) explicit JArray(const R& items) : JArray() {
    AddRange(items);
  }
  ~JArray() override;

  // The element; a position outside 0..Count()-1 throws JIndexOutOfRangeException.
  JTokenRef operator[](int32_t index) const override;
  // A decimal integer name selects that element; any other name throws ("Get[string]").
  JTokenRef operator[](std::string_view name) const override;
  void Set(int32_t index, JTokenRef token) override;
  void Set(std::string_view name, JTokenRef token) override;

  void Add(JTokenRef token);
  // Adds JToken::Create(value).
  template <class V>
  requires(!std::is_convertible_v<const V&, JTokenRef>) void Add(const V& value) { Add(Create(value)); }
  template <std::ranges::range R>
  void AddRange(const R& items) {
    for (const auto& item : items) Add(Create(item));
  }
  // An absent range adds nothing.
  template <std::ranges::range R>
  void AddRange(const R* items) {
    if (items) AddRange(*items);
  }
  // List operations; positions outside the list throw std::out_of_range.
  void Insert(int32_t position, JTokenRef token);
  void RemoveAt(int32_t position);
  // Remove, IndexOf and Contains compare by token equality (a JInt 5 matches any JInt 5).
  bool Remove(const JTokenRef& token);
  int32_t IndexOf(const JTokenRef& token) const;
  bool Contains(const JTokenRef& token) const { return IndexOf(token) >= 0; }
  void Clear() { list_.clear(); }
  // Copies the elements into target from `index` on; throws std::out_of_range when they do not fit.
  void CopyTo(std::span<JTokenRef> target, int32_t index) const;
  bool IsReadOnly() const { return false; }
  // The first / last element, or an empty reference (not a JNone) when the array is empty.
  JTokenRef First() const;
  JTokenRef Last() const;
  void Reserve(int32_t count) { list_.reserve(static_cast<size_t>(count)); }
  // The elements in order, as tokens (valid until the array changes).
  JArrayItems Items() const { return {list_.data(), list_.size()}; }
  // The elements as stored, for walks that need no tokens (writing the tree out).
  std::span<const ValueSlot> Slots() const { return {list_.data(), list_.size()}; }

  int32_t Count() const override { return static_cast<int32_t>(list_.size()); }
  const JTokenRef& ElementAt(int32_t position) const override {
    return list_[static_cast<size_t>(position)].Token();
  }
  JArrayItems::Iterator begin() const { return Items().begin(); }
  JArrayItems::Iterator end() const { return Items().end(); }

  JArrayRef AsArray() const override { return Self(); }
  JArrayRef GetArray() const override { return Self(); }
  JArrayRef OptArray(JArrayRef) const override { return Self(); }

  // The same three forms as JObject's, for arrays.
  static JArrayRef Parse(std::string_view text);
  static JArrayRef OptParse(std::string_view text);
  static JArrayRef OptParse(std::string_view text, JArrayRef def);

 private:
  friend class ParsedArray;
  // Takes the elements of a parsed array.
  void AdoptItems(ValueSlot* items, size_t count) { list_.AdoptMoved(items, count); }
  JArrayRef Self() const { return JArrayRef(const_cast<JArray*>(this)); }
  void CheckIndex(int64_t index) const;

  TokenList<ValueSlot> list_;
};

}  // namespace PelPlugin::Data::Json
