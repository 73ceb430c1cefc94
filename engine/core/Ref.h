#pragma once

#include <memory>

namespace engine {

// A non-owning reference to an engine object (a GameObject or a Component). It reads as empty once
// its target has been destroyed, which is how the game tells "an instance destroyed meanwhile".
// Objects are owned by their parent (components by their object, roots by their scene); only those
// owners hold strong pointers.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT(google-explicit-constructor): a reference is made from a pointer
    if (target != nullptr) ptr_ = std::shared_ptr<T>(target->shared_from_this(), target);
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)

  T* get() const { return ptr_.expired() ? nullptr : ptr_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { ptr_.reset(); }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
