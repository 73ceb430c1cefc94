#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Maps each object of a cloned tree to its copy, so that a copied component can point its
// references at the copy's objects instead of the original's. Templates are small trees, so a
// flat list beats a hash map here.
class CloneMap {
 public:
  void Add(const GameObject* original, GameObject* copy) { pairs_.emplace_back(original, copy); }
  // The copy of `original`, or null when it is not part of the copied tree.
  GameObject* Find(const GameObject* original) const {
    for (const auto& [from, to] : pairs_) {
      if (from == original) return to;
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<const GameObject*, GameObject*>> pairs_;
};

// Behaviour attached to a GameObject. The engine calls the lifecycle hooks in this order:
// Awake once, when the object is first active in a scene; OnEnable each time the component becomes
// active and enabled; Start once, before its first Update; Update and LateUpdate every frame while
// active and enabled; OnDisable when it stops being active and enabled; OnDestroy once, when it is
// destroyed after having woken.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // What the canvas walk asks of every component of every object in every frame it draws, answered
  // without a dynamic_cast: the UI classes name their part when they are made.
  enum class Part : uint8_t { Other, Canvas, CanvasGroup, Graphic };
  Part part() const { return part_; }

 protected:
  explicit Component(Part part) : part_(part) {}
  // Copying is for Clone(): it copies what the component is made of, never its place in a scene.
  Component(const Component& other)
      : std::enable_shared_from_this<Component>(), enabled_(other.enabled_), part_(other.part_) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // A copy for Instantiate(); ComponentOf<T> provides it through T's copy constructor.
  virtual std::shared_ptr<Component> Clone() const = 0;
  // Whether the component's class gives Update and LateUpdate bodies of its own: the per-frame
  // walks call only those that do (most components, every image among them, have none).
  // ComponentOf<T> answers from T; a class it cannot see into is called.
  virtual bool HasOwnUpdate() const { return true; }
  virtual bool HasOwnLateUpdate() const { return true; }
  // Called on each copy once the whole tree is copied: point references into the copied tree.
  virtual void RemapReferences(const CloneMap& /*map*/) {}

 private:
  friend class GameObject;
  friend class Lifecycle;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
  bool destroyed_ = false;
  Part part_ = Part::Other;
  int8_t runsUpdate_ = -1;  // HasOwnUpdate(), asked once; -1 until then
  int8_t runsLateUpdate_ = -1;
  uint64_t walkStamp_ = 0;  // the last per-frame walk that looked at it
};

// Base for concrete components: supplies Clone() through the copy constructor of T, and tells the
// per-frame walks whether T has an Update or LateUpdate of its own.
template <typename T, typename Base = Component>
class ComponentOf : public Base {
 protected:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<T>(static_cast<const T&>(*this));
  }
  // &T::Update is Component's own no-op when no class from Component down to T overrides it. An
  // override this base may not name (protected in T) or an object of a class derived from T
  // counts as one that has it.
  bool HasOwnUpdate() const override {
    if constexpr (requires { &T::Update; }) {
      if constexpr (std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        return typeid(*this) != typeid(T);
    }
    return true;
  }
  bool HasOwnLateUpdate() const override {
    if constexpr (requires { &T::LateUpdate; }) {
      if constexpr (std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        return typeid(*this) != typeid(T);
      }
    }
    return true;
  }
};

}  // namespace engine
