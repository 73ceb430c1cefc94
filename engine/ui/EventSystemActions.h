#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Named operations of component types that a template may bind a widget's event to, such as
// "GameBoard" / "Flag" for a toggle's value change. Game code registers them once at start-up.
class UIActions {
 public:
  // Runs the operation on the object's component of that type; false when it has none.
  using Action = std::function<bool(GameObject&)>;

  static void Register(const std::string& component, const std::string& method, Action action);
  template <typename T>
  static void Register(const std::string& component, const std::string& method, void (T::*operation)()) {
    Register(component, method, [operation](GameObject& object) {
      T* target = object.GetComponent<T>();
      if (target == nullptr || !target->isActiveAndEnabled()) return target != nullptr;
      (target->*operation)();
      return true;
    });
  }
  static bool Has(const std::string& component, const std::string& method);
  // Calls the operation on `target`; logs an error naming it when it is not registered or the object
  // has no such component.
  static void Call(GameObject* target, const std::string& component, const std::string& method);
};

// A binding made by a template: an operation of a component on an object of the same template.
struct PersistentCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
};

// The listeners a widget calls when something happens to it (a click, a new value): first the
// template's bindings, then those added by code.
//
// A copy (a cloned widget) keeps the bindings — its owner points them at the copied tree with
// RemapReferences — but not the listeners added by code, which belong to the original's users.
// Listeners added or removed while the event is invoked take effect from the next invocation,
// except that a listener removed meanwhile is no longer called: its owner may be gone.
template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = int;

  UIEvent() = default;
  UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
  UIEvent& operator=(const UIEvent& other) {
    persistent_ = other.persistent_;
    listeners_.clear();
    return *this;
  }

  Id AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(Id id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
  void RemapReferences(const CloneMap& map) {
    for (PersistentCall& call : persistent_) {
      if (GameObject* copy = map.Find(call.target.get())) call.target = copy;
    }
  }

  void Invoke(Args... args) {
    const std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) UIActions::Call(call.target.get(), call.component, call.method);
    std::vector<Id> ids;
    ids.reserve(listeners_.size());
    for (const Entry& e : listeners_) ids.push_back(e.id);
    for (Id id : ids) {
      auto it =
          std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
      if (it == listeners_.end()) continue;
      const Listener run = it->run;  // a copy: the listener may remove itself
      run(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    Listener run;
  };
  std::vector<PersistentCall> persistent_;
  std::vector<Entry> listeners_;
  Id lastId_ = 0;
};

}  // namespace engine
