#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "screens/ui/UIBehaviour.h"

namespace PelUI {

// A screen of which one instance is shown at a time. `Ins` is that instance from the moment it is
// shown until it leaves the stack, also while it is paused by an overlay or covered by a page.
// Screens that override OnUIShow call this version first, and OnUIClose overrides call it too.
// `Ins` is a weak reference: it reads empty once the instance is destroyed, even when it never got
// OnUIClose (its scene was unloaded), so a stale screen is never reached.
template <typename T>
class SingleUiBehaviour : public UIBehaviour {
 public:
  static inline engine::Ref<T> Ins;

  void OnUIShow(const UIArgs& args) override {
    Ins = static_cast<T*>(this);
    UIBehaviour::OnUIShow(args);
  }
  void OnUIClose() override {
    UIBehaviour::OnUIClose();
    if (Ins == static_cast<T*>(this)) Ins.reset();
  }

 protected:
  SingleUiBehaviour() = default;
  SingleUiBehaviour(const SingleUiBehaviour&) = default;

  std::shared_ptr<engine::Component> Clone() const override {
    return std::make_shared<T>(static_cast<const T&>(*this));
  }
};

}  // namespace PelUI
