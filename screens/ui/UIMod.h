#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "screens/ui/UIStack.h"

namespace PelUI {

template <typename T = void>
class UIMod;

// A stack that names templates by resource path ("UI/GameBoard"). It loads each template when it
// needs one and keeps no cache of its own: the resource loader keeps what it loaded. Written
// UIMod<> in code; UIMod<T> adds the static instance.
//
// Its Spawn, Cover and Overlay take paths and hide the template-taking ones of UIStack, which stay
// reachable as UIStack::Cover and so on.
template <>
class UIMod<void> : public UIStack {
 public:
  // Spawns an instance of the template at `path` from the pool; it is not put on the stack.
  virtual engine::GameObject* Spawn(const std::string& path);
  // Loads the templates of all paths, in order, then covers or overlays with them. Null, with
  // nothing changed, when a path names no template.
  virtual std::shared_ptr<UIGroup> Cover(const std::vector<std::string>& paths, const UIArgs& args);
  virtual std::shared_ptr<UIGroup> Overlay(const std::vector<std::string>& paths, const UIArgs& args);

  // The template at `path` through the localized resources, or null.
  static engine::GameObject* GetTemplate(const std::string& path);

 protected:
  UIMod() = default;
  UIMod(const UIMod&) = default;

 private:
  // False, with an error logged, when a path names no template.
  static bool LoadTemplates(const std::vector<std::string>& paths, std::vector<engine::GameObject*>& out);
};

// A named stack with a static `Ins`: set when it wakes (after the stack's own wake step), cleared
// when it is destroyed. `Ins` is a weak reference and reads empty after destruction in any case.
template <typename T>
class UIMod : public UIMod<void> {
 public:
  static inline engine::Ref<T> Ins;

 protected:
  UIMod() = default;
  UIMod(const UIMod&) = default;

  void Awake() override {
    UIMod<void>::Awake();
    Ins = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (Ins == static_cast<T*>(this)) Ins.reset();
    UIMod<void>::OnDestroy();
  }

  std::shared_ptr<engine::Component> Clone() const override {
    return std::make_shared<T>(static_cast<const T&>(*this));
  }
};

}  // namespace PelUI
