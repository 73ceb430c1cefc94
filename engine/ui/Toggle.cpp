/*
 * Keeps a toggle's value, its mark and its group in step. A click or a setter goes through Set,
 * which asks the group's rule first, then stores the value, updates the mark, has the group switch
 * the others off and last calls the listeners. The group answers through SetOffFromGroup, which
 * skips the rule and so cannot loop back.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get(); old != nullptr) old->UnregisterToggle(this);
  group_ = group;
  // A disabled toggle only remembers its group here; OnEnable registers it later.
  if (group != nullptr && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* group = group_.get()) {
    group->RegisterToggle(this);
    if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* group = group_.get()) group->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  graphic_ = Remap(graphic_, map);
  group_ = Remap(group_, map);
  onValueChanged_.RemapReferences(map);
}

void Toggle::Set(bool on, bool sendCallback) {
  // An unchanged value ends here, so listeners hear real changes only.
  if (isOn_ == on) return;
  ToggleGroup* group = group_.get();
  const bool grouped = group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled();
  // The last toggle on in a group that must keep one stays on.
  if (grouped && !on && !group->allowSwitchOff()) {
    const std::vector<Toggle*> onNow = group->ActiveToggles();
    if (onNow.size() == 1 && onNow.front() == this) return;
  }
  isOn_ = on;
  ShowGraphic();
  // The others go off first: when B replaces A, A's listeners hear false before B's hear true.
  if (grouped && on) group->NotifyToggleOn(this, sendCallback);
  if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::SetOffFromGroup(bool sendCallback) {
  if (!isOn_) return;
  isOn_ = false;
  ShowGraphic();
  if (sendCallback) onValueChanged_.Invoke(false);
}

void Toggle::ShowGraphic() {
  // The target graphic is left alone, so switching off does not hide it.
  if (Graphic* mark = graphic_.get(); mark != nullptr && mark != targetGraphic()) mark->SetEnabled(isOn_);
}

}  // namespace engine
