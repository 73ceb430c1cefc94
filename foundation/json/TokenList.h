#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "foundation/json/TokenMemory.h"

namespace PelPlugin::Data::Json {

// The growable list of an array's elements or an object's members, in token memory. Two words
// instead of a vector's three: most collections of a document are small, and the list is part of
// every one of them. Elements are moved, never copied, when the list grows; T's move must not
// throw.
template <class T>
class TokenList {
  static_assert(std::is_nothrow_move_constructible_v<T>);

 public:
  TokenList() = default;
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;
  ~TokenList() {
    clear();
    Release(data_, capacity_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t position) { return data_[position]; }
  const T& operator[](size_t position) const { return data_[position]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  void reserve(size_t count) {
    if (count > capacity_) Regrow(count);
  }

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) Regrow(Grown());
    // Braces for an aggregate such as an object's member: not every compiler builds one from
    // parentheses.
    T* item;
    if constexpr (std::is_aggregate_v<T>)
      item = new (data_ + size_) T{std::forward<Args>(args)...};
    else
      item = new (data_ + size_) T(std::forward<Args>(args)...);
    ++size_;
    return *item;
  }

  // Moves `item` to `position`, shifting the later elements up by one.
  void insert(size_t position, T&& item) {
    if (size_ == capacity_) Regrow(Grown());
    if (position == size_) {
      new (data_ + size_) T(std::move(item));
    } else {
      new (data_ + size_) T(std::move(data_[size_ - 1]));
      for (size_t i = size_ - 1; i > position; --i) data_[i] = std::move(data_[i - 1]);
      data_[position] = std::move(item);
    }
    ++size_;
  }

  // Removes the element at `position`; the later ones move down by one.
  void erase(size_t position) {
    for (size_t i = position; i + 1 < size_; ++i) data_[i] = std::move(data_[i + 1]);
    data_[--size_].~T();
  }

  void clear() {
    // Emptied first: an element's destructor may reach back into the collection being cleared.
    size_t count = std::exchange(size_, 0);
    for (size_t i = 0; i < count; ++i) data_[i].~T();
  }

  // Takes over `count` elements by moving them (the list must be empty).
  void AdoptMoved(T* items, size_t count) {
    reserve(count);
    for (size_t i = 0; i < count; ++i) new (data_ + i) T(std::move(items[i]));
    size_ = static_cast<uint32_t>(count);
  }

 private:
  size_t Grown() const { return capacity_ == 0 ? 4 : size_t{capacity_} * 2; }

  void Regrow(size_t capacity) {
    if (capacity > UINT32_MAX) throw std::length_error("JSON collection too large");
    T* grown = static_cast<T*>(TokenMemory::Allocate(capacity * sizeof(T)));
    for (size_t i = 0; i < size_; ++i) {
      new (grown + i) T(std::move(data_[i]));
      data_[i].~T();
    }
    Release(data_, capacity_);
    data_ = grown;
    capacity_ = static_cast<uint32_t>(capacity);
  }

  static void Release(T* items, size_t capacity) {
    if (items) TokenMemory::Free(items, capacity * sizeof(T));
  }

  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace PelPlugin::Data::Json
