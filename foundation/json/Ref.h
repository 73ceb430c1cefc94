#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/json/TokenMemory.h"

namespace PelPlugin::Data::Json {

// Base of every shared object of the JSON layer: an intrusive, single-threaded reference count.
// Intrusive so that a token can hand out a reference to itself (AsObject() returns `this`), and
// so that a reference is one pointer wide.
class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) : refs_(0) {}
  RefCounted& operator=(const RefCounted&) { return *this; }
  virtual ~RefCounted() = default;

  int32_t RefCount() const { return refs_; }

  static void* operator new(size_t size) { return TokenMemory::Allocate(size); }
  static void operator delete(void* block, size_t size) { TokenMemory::Free(block, size); }

 private:
  template <class T>
  friend class Ref;
  void AddRef() const { ++refs_; }
  void Release() const {
    if (--refs_ == 0) Dispose(this);
  }
  // Deletes the object; deeply nested trees are taken apart without deep recursion. A delete from
  // inside another one, not too deep (every member of a tree being freed), is the inline case.
  static void Dispose(const RefCounted* object) {
    if (disposal_depth > 0 && disposal_depth < kMaxNestedDisposal) {
      ++disposal_depth;
      delete object;
      --disposal_depth;
      return;
    }
    DisposeOutermostOrDeep(object);
  }
  static void DisposeOutermostOrDeep(const RefCounted* object);

  // Deleting a tree deletes its members from their owners' destructors. Past this depth the
  // objects still to delete are queued and taken apart by the outermost call, so a tree nested a
  // million levels deep is freed without a million nested destructor frames.
  static constexpr int kMaxNestedDisposal = 128;
  // (`__thread`: plain data, reached with no initialisation check.)
  static __thread int disposal_depth;

  mutable int32_t refs_ = 0;
};

// A shared reference to a RefCounted object; empty when it refers to nothing ("no token").
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (ptr_) ptr_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.ptr_) {}
  Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
  noexcept : ptr_(other.Detach()) {}
  ~Ref() {
    if (ptr_) ptr_->Release();
  }

  Ref& operator=(Ref other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }

  T* Get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Indexing goes straight to the token, so that lookups chain: config["a"]["b"].
  template <class K>
  auto operator[](K&& key) const {
    return (*ptr_)[std::forward<K>(key)];
  }

  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(ptr_, nullptr); }
  // Takes over a pointer whose count was already raised by Detach().
  static Ref Adopt(T* object) {
    Ref r;
    r.ptr_ = object;
    return r;
  }

 private:
  T* ptr_ = nullptr;
};

// A new object of type T behind a reference.
template <class T, class... Args>
Ref<T> Make(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// Reference of a more derived type, or empty when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

}  // namespace PelPlugin::Data::Json
