/*
 * Holds the enabled toggles of a group in order of registration and applies the one-on rule by
 * switching the others off. Each walk runs over the list from Registered(), not over toggles_, so
 * a listener that enables or disables a toggle midway does not upset the loop.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Registered() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& t : toggles_) {
    if (Toggle* toggle = t.get()) out.push_back(toggle);
  }
  return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  // SetGroup and OnEnable may both register the same toggle; it is held once.
  if (toggle == nullptr || std::find(toggles_.begin(), toggles_.end(), toggle) != toggles_.end()) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // References that no longer lead to a toggle are dropped along the way.
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* other : Registered()) {
    if (other != toggle) other->SetOffFromGroup(sendCallback);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  const std::vector<Toggle*> all = Registered();
  return std::any_of(all.begin(), all.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on = Registered();
  std::erase_if(on, [](const Toggle* t) { return !t->isOn(); });
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  for (Toggle* t : Registered()) t->SetOffFromGroup(sendCallback);
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> all = Registered();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !all.empty()) {
    all.front()->SetIsOn(true);
    return;  // switching it on already switched the rest off
  }
  const std::vector<Toggle*> on = ActiveToggles();
  // The earliest registered wins: with A off, B and C on, B stays and C goes off.
  for (size_t i = 1; i < on.size(); ++i) on[i]->SetOffFromGroup(true);
}

}  // namespace engine
