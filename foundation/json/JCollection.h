#pragma once

#include <iterator>

#include "foundation/json/JToken.h"

namespace PelPlugin::Data::Json {

// An object or an array: an enumerable sequence of tokens with path lookup.
class JCollection : public JToken {
 public:
  // Walks the path part by part ("a.b.0"); see JToken::Get.
  JTokenRef Get(std::string_view path) const override;

  JCollectionRef AsCollection() const override;
  JCollectionRef GetCollection() const override;
  JCollectionRef OptCollection(JCollectionRef def) const override;

  // Writes the whole subtree; nesting depth is not limited by the call stack.
  void Write(JsonWriter& writer) const override;
  // Compact JSON text.
  std::string ToString() const override;

  // The member tokens of an object or the elements of an array, in order (0 .. Count()-1).
  virtual const JTokenRef& ElementAt(int32_t position) const = 0;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JTokenRef;
    using difference_type = std::ptrdiff_t;
    using pointer = const JTokenRef*;
    using reference = const JTokenRef&;

    Iterator() = default;
    Iterator(const JCollection* collection, int32_t position)
        : collection_(collection), position_(position) {}
    reference operator*() const { return collection_->ElementAt(position_); }
    pointer operator->() const { return &collection_->ElementAt(position_); }
    Iterator& operator++() {
      ++position_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++position_;
      return before;
    }
    bool operator==(const Iterator& other) const { return position_ == other.position_; }

   private:
    const JCollection* collection_ = nullptr;
    int32_t position_ = 0;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Count()); }

 protected:
  explicit JCollection(JType type) : JToken(type) {}
  // From this many items on, a collection's destructor fetches each item ahead of releasing it.
  static constexpr size_t kLongList = 8;
};

}  // namespace PelPlugin::Data::Json
