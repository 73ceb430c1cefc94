#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystemActions.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch: a click flips it while it is interactable; its graphic (the check mark) is
// shown only while it is on; onValueChanged hears every change with the new value. In a group, the
// group's rule decides whether it may go off (see ToggleGroup).
class Toggle : public ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Sets the value and tells the listeners when it changed.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  UIEvent<bool>& onValueChanged() { return onValueChanged_; }

  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool sendCallback);
  // Used by the group: switches off without asking the group again.
  void SetOffFromGroup(bool sendCallback);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  UIEvent<bool> onValueChanged_;
};

}  // namespace engine
