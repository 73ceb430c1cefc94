#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace PelUI {

// The base of single-instance components that are no screens (audio, toasts, fades). `Ins` is set
// when the component wakes and cleared when it is destroyed, if it is still this component. A class
// that overrides Awake or OnDestroy must call this version.
template <typename T>
class Singleton : public engine::Component {
 public:
  static inline engine::Ref<T> Ins;

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : engine::Component(other) {}

  void Awake() override { Ins = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Ins == static_cast<T*>(this)) Ins.reset();
  }

  std::shared_ptr<engine::Component> Clone() const override {
    return std::make_shared<T>(static_cast<const T&>(*this));
  }
};

}  // namespace PelUI
