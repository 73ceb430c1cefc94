#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on: switching one on switches the others off. Without
// allowSwitchOff it also keeps one on: the toggle that is on cannot be switched off by itself, and
// when the group starts with none on, its first toggle is switched on.
class ToggleGroup : public ComponentOf<ToggleGroup> {
 public:
  ToggleGroup() = default;
  // A copy starts with no toggles: the copied toggles register with it as they are enabled.
  ToggleGroup(const ToggleGroup& other) : ComponentOf(other), allowSwitchOff_(other.allowSwitchOff_) {}

  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  // Toggles register themselves while they are enabled and in the group.
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Switches every toggle but `toggle` off, telling their listeners when `sendCallback`.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  // Switches all off, even without allowSwitchOff.
  void SetAllTogglesOff(bool sendCallback = true);
  // Restores the group's rule: one on when switching off is not allowed, and never more than one.
  void EnsureValidState();

 protected:
  void Start() override { EnsureValidState(); }
  void OnEnable() override { EnsureValidState(); }

 private:
  std::vector<Toggle*> Registered() const;

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
