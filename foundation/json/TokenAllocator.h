#pragma once

#include <cstddef>

#include "foundation/json/TokenMemory.h"

namespace PelPlugin::Data::Json {

// A standard allocator on TokenMemory, for the element lists of collections: a parsed tree's lists
// then lie beside its tokens instead of in separate heap blocks.
template <class T>
struct TokenAllocator {
  using value_type = T;

  TokenAllocator() = default;
  template <class U>
  TokenAllocator(const TokenAllocator<U>&) {}

  T* allocate(size_t count) { return static_cast<T*>(TokenMemory::Allocate(count * sizeof(T))); }
  void deallocate(T* block, size_t count) { TokenMemory::Free(block, count * sizeof(T)); }

  template <class U>
  bool operator==(const TokenAllocator<U>&) const {
    return true;
  }
};

}  // namespace PelPlugin::Data::Json
