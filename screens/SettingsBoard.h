#pragma once

#include "screens/SettingsDialog.h"

namespace bombclear {

// The in-game settings dialog, opened from the in-game screen's header. Its confirm stores the
// switches and lets the round run; its difficulty and language choices are not stored here.
class SettingsBoard : public SettingsDialog<SettingsBoard> {
 public:
  // Lays the dimmer and "UI/SettingsGameBoard" over the main stack; keeps the group in uiGroup.
  static void Show();

  // With the in-game screen shown: the round runs (whatever its state was), the switches are
  // stored and the dialog closes. Without it the button does nothing.
  void OnOKClick();
  // A paused round runs again; the dialog closes and the switches' changes are dropped.
  void OnBackClick();
};

}  // namespace bombclear
