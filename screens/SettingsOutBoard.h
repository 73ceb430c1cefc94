#pragma once

#include "screens/SettingsDialog.h"

namespace bombclear {

// The menu settings dialog, opened from the difficulty list. Its confirm stores the switches, writes
// back the difficulty it opened with, and stores a changed language and restarts the game in it.
class SettingsOutBoard : public SettingsDialog<SettingsOutBoard> {
 public:
  // Lays the dimmer and "UI/SettingsOutBoard" over the main stack; keeps the group in uiGroup.
  static void Show();

  void OnOKClick();
  // Closes the dialog; nothing is stored.
  void OnBackClick();
};

}  // namespace bombclear
