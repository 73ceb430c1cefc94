#pragma once

#include "engine/core/Component.h"
#include "screens/ui/IUIPoolBehaviour.h"
#include "screens/ui/IUIStackBehaviour.h"

namespace PelUI {

// The base of every screen component: takes both the pool's and the stack's notifications, and
// does nothing with them unless a screen overrides them. A concrete screen derives through
// engine::ComponentOf<Screen, UIBehaviour> (or SingleUiBehaviour<Screen>), which makes it
// clonable from a template.
//
// Over one instance's life the calls come in this order: the engine's Awake (while the pool
// creates it) → OnUISpawned → OnUIShow(args) → OnUIShowArgs, if declared → any number of
// OnUIPause / OnUIResume pairs → OnUIClose → OnUIDespawn → hidden for reuse or destroyed.
class UIBehaviour : public engine::Component, public IUIPoolBehaviour, public IUIStackBehaviour {
 public:
  void OnUISpawned() override {}
  void OnUIDespawn() override {}
  void OnUIShow(const UIArgs& /*args*/) override {}
  void OnUIClose() override {}
  void OnUIPause(bool /*cover*/) override {}
  void OnUIResume(bool /*fromCover*/) override {}

 protected:
  UIBehaviour() = default;
  UIBehaviour(const UIBehaviour&) = default;
};

}  // namespace PelUI
