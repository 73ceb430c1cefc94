#pragma once

#include "screens/ui/UIMod.h"

namespace bombclear {

// The main screen stack of the scene "Gaming": every screen of the game is shown on it except the
// tips. Screens reach it as ModMenu::Ins.
//
// For now it is only the stack. The game's start-up (language, text tables, client, update
// manager, the first screen) and the unloading of the text tables when it is destroyed belong to
// its start and destroy steps and come with the start-up screens.
class ModMenu : public PelUI::UIMod<ModMenu> {};

}  // namespace bombclear
