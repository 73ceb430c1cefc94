// The pause dialog, the two settings dialogs and the language drop-down, shown from their templates
// and driven through their buttons, switches and drop-down.
#include <gtest/gtest.h>

#include <string>

#include "board/Defines.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/localization/Localization.h"
#include "foundation/storage/PlayerPrefsAES.h"
#include "screens/DifficultyBoard.h"
#include "screens/LanguageController.h"
#include "screens/ModMenu.h"
#include "screens/PauseBoard.h"
#include "screens/SettingToggle.h"
#include "screens/SettingsBoard.h"
#include "screens/SettingsOutBoard.h"
#include "tests/screens/DialogsFixture.h"

namespace bombclear::dialogs_test {
namespace {

using engine::GameObject;
using PelPlugin::Localization::LanguageEnum;
using PelPlugin::Localization::Localization;
using PelPlugin::Security::PlayerPrefsAES;

// These tests follow a choice from the control that makes it to the place that keeps it. A switch
// or drop-down press changes the open dialog only; the menu dialog's OK button writes the values
// to the preferences, and Back closes without storing them. The language takes a longer way, from
// the drop-down to the controller's curLanguage and, on OK, to the protected preferences. Tests
// that use the drop-down let a frame pass after Show, because its listener is not there before the
// controller starts. Values meant to be picked up by a dialog are stored before it is shown.
class SettingsDialogsTest : public DialogsFixture {
 protected:
  // Adds up the groups of all pages, so 0 means nothing is shown and 1 means a single dialog,
  // whichever page it is on.
  static size_t Groups() {
    size_t groups = 0;
    for (const auto& page : ModMenu::Ins->Pages()) groups += page.Groups.size();
    return groups;
  }
};

TEST_F(SettingsDialogsTest, PauseResumeRunsOnlyAPausedRound) {
  struct Case {
    GameRunState before, after;
  };
  // Resume turns Pause into Runing and leaves the other two states as they were, while the dialog
  // closes in each case.
  for (const Case& c :
       {Case{GameRunState::Pause, GameRunState::Runing}, Case{GameRunState::Start, GameRunState::Start},
        Case{GameRunState::None, GameRunState::None}}) {
    SCOPED_TRACE(static_cast<int>(c.before));
    board->curRunState = c.before;
    PauseBoard::Show();
    ASSERT_TRUE(PauseBoard::Ins);
    EXPECT_EQ(Groups(), 1u);
    Click(PauseBoard::Ins->gameObject(), "Panel/Resume");
    EXPECT_EQ(board->curRunState, c.after);
    EXPECT_FALSE(PauseBoard::Ins);
    EXPECT_EQ(Groups(), 0u);
    // Lets a frame pass after the closing before the next case shows the dialog again.
    Tick();
  }
}

TEST_F(SettingsDialogsTest, PauseNewGameDropsThePausedRoundForTheDifficultyList) {
  board->curRunState = GameRunState::Pause;
  PauseBoard::Show();
  Click(PauseBoard::Ins->gameObject(), "Panel/NewGame");
  // None rather than Over: the paused round is given up, not counted as lost.
  EXPECT_EQ(board->curRunState, GameRunState::None);
  EXPECT_FALSE(PauseBoard::Ins);
  EXPECT_TRUE(DifficultyBoard::Ins);
  // The list is the one group left, so the pause dialog is not waiting underneath it.
  EXPECT_EQ(Groups(), 1u);
}

TEST_F(SettingsDialogsTest, SoundSwitchShowsItsStateAndStoresNothingByItself) {
  SettingsBoard::Show();
  ASSERT_TRUE(SettingsBoard::Ins);
  GameObject& dialog = SettingsBoard::Ins->gameObject();
  EXPECT_TRUE(Find(dialog, "Panel/Sound/Switch/On")->activeSelf());  // sound is on by default
  EXPECT_FALSE(Find(dialog, "Panel/Sound/Switch/Off")->activeSelf());
  Click(dialog, "Panel/Sound/Switch");
  EXPECT_FALSE(Find(dialog, "Panel/Sound/Switch/On")->activeSelf());
  EXPECT_TRUE(Find(dialog, "Panel/Sound/Switch/Off")->activeSelf());
  // The default is 1, so an absent key and a stored 1 both read as sound on; a 0 written by the
  // press would show.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_sound_on", 1), 1);
}

TEST_F(SettingsDialogsTest, InGameSettingsConfirmDoesNothingWithoutTheInGameScreen) {
  SettingsBoard::Show();
  GameObject& dialog = SettingsBoard::Ins->gameObject();
  Click(dialog, "Panel/Sound/Switch");
  // The switch now stands at off in the dialog, so a confirm that stored it would turn Sound_On
  // false below.
  Click(dialog, "Panel/OK");
  EXPECT_TRUE(SettingsBoard::Ins);  // still shown
  EXPECT_TRUE(Defines::Sound_On());
}

TEST_F(SettingsDialogsTest, InGameSettingsBackResumesAPausedRoundAndDropsTheSwitches) {
  board->curRunState = GameRunState::Pause;
  SettingsBoard::Show();
  GameObject& dialog = SettingsBoard::Ins->gameObject();
  Click(dialog, "Panel/Sound/Switch");
  Click(dialog, "Panel/Vibration/Switch");
  Click(dialog, "Panel/Back");
  EXPECT_FALSE(SettingsBoard::Ins);
  EXPECT_EQ(board->curRunState, GameRunState::Runing);
  // Both switches were turned off in the dialog, so reading them as on shows that neither press
  // reached the preferences.
  EXPECT_TRUE(Defines::Sound_On());
  EXPECT_TRUE(Defines::Viberate_On());
}

TEST_F(SettingsDialogsTest, SettingsShowTheStoredSwitches) {
  // Stored before Show, because the switches already carry their state when the dialog opens,
  // without a frame in between.
  Defines::SetSound_On(false);
  SettingsOutBoard::Show();
  GameObject& dialog = SettingsOutBoard::Ins->gameObject();
  EXPECT_FALSE(SettingsOutBoard::Ins->soundToggle->isOn());
  EXPECT_TRUE(Find(dialog, "Panel/Sound/Switch/Off")->activeSelf());
  // This test stores nothing for vibration, so it shows its default. One switch off and one on
  // also tells the two apart.
  EXPECT_TRUE(SettingsOutBoard::Ins->pushToggle->isOn());
  EXPECT_TRUE(Find(dialog, "Panel/Vibration/Switch/On")->activeSelf());
}

TEST_F(SettingsDialogsTest, MenuSettingsConfirmStoresSwitchesAndTheChosenLanguage) {
  SettingsOutBoard::Show();
  Tick();  // the drop-down's listener is added when the controller starts
  GameObject& dialog = SettingsOutBoard::Ins->gameObject();
  Click(dialog, "Panel/Sound/Switch");
  Click(dialog, "Panel/Language/Dropdown");
  // An entry's object is named by its index and text. Indexes start at 0, so Item 3 is the fourth
  // line of the list.
  Click(dialog, "Panel/Language/Dropdown/Dropdown List/Content/Item 3: 日本語");
  EXPECT_EQ(SettingsOutBoard::Ins->languageController->curLanguage, LanguageEnum::jp);
  EXPECT_EQ(PlayerPrefsAES::GetString("_curLanguage"), "");  // the drop-down stores nothing
  Click(dialog, "Panel/OK");
  EXPECT_FALSE(SettingsOutBoard::Ins);
  // The default here is 1, so reading 0 proves that the switch was written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_sound_on", 1), 0);
  // Stored under the enumerator's name, in the protected preferences, while the sound switch goes
  // to the plain ones.
  EXPECT_EQ(PlayerPrefsAES::GetString("_curLanguage"), "jp");
  // There is no client in this test to restart the game; the stored choice waits for the next start.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("jp"), std::string::npos) << errors[0];
}

TEST_F(SettingsDialogsTest, MenuSettingsConfirmWithTheSameLanguageStoresNoLanguage) {
  // Stored before the dialog opens, so the dialog starts from English and OK finds no change.
  PlayerPrefsAES::SetString("_curLanguage", "en");
  SettingsOutBoard::Show();
  Click(SettingsOutBoard::Ins->gameObject(), "Panel/OK");
  EXPECT_EQ(PlayerPrefsAES::GetString("_curLanguage"), "en");
  // Comparing whole vectors makes a failure print the unexpected lines.
  EXPECT_EQ(errors, std::vector<std::string>{});  // no restart was asked for
}

TEST_F(SettingsDialogsTest, MenuSettingsConfirmWritesBackTheDifficultyItOpenedWith) {
  Defines::SetDifficulty(1);
  SettingsOutBoard::Show();
  // The dialog took 1 when it opened. OK writes that 1 over the 3 set here, so a change made
  // behind the open dialog is lost.
  Defines::SetDifficulty(3);  // a slider step while the dialog is open
  Click(SettingsOutBoard::Ins->gameObject(), "Panel/OK");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("_difficulty", -1), 1);
}

TEST_F(SettingsDialogsTest, MenuSettingsBackStoresNothing) {
  SettingsOutBoard::Show();
  Tick();
  GameObject& dialog = SettingsOutBoard::Ins->gameObject();
  Click(dialog, "Panel/Sound/Switch");
  Click(dialog, "Panel/Language/Dropdown");
  // Changes the controller's language to Korean, so Back has a pending choice to drop as well as
  // the switch.
  Click(dialog, "Panel/Language/Dropdown/Dropdown List/Content/Item 4: 한국어");
  Click(dialog, "Panel/Back");
  EXPECT_FALSE(SettingsOutBoard::Ins);
  EXPECT_TRUE(Defines::Sound_On());
  EXPECT_EQ(PlayerPrefsAES::GetString("_curLanguage"), "");
}

// The stored text wins if it names a language, as "JP" does over a current en. If it does not, as
// with "bogus", the current language kr is shown, and with neither the result is en.
TEST_F(SettingsDialogsTest, LanguageShownIsTheStoredChoiceElseTheCurrentLanguageElseEnglish) {
  struct Case {
    const char* stored;  // null: nothing stored
    LanguageEnum current;
    LanguageEnum shown;
    // The index expected in the drop-down, whose order is zh, zht, en, jp, kr from 0 to 4.
    int entry;
  };
  const Case cases[] = {
      {"JP", LanguageEnum::en, LanguageEnum::jp, 3},          // any letter case
      {"zht", LanguageEnum::kr, LanguageEnum::zht, 1},        //
      {"bogus", LanguageEnum::kr, LanguageEnum::kr, 4},       // names nothing: as if absent
      {"unkonwn", LanguageEnum::zh, LanguageEnum::zh, 0},     //
      {nullptr, LanguageEnum::unkonwn, LanguageEnum::en, 2},  // no current language either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // The stored text and the current language are both set before Show, since the controller's
    // choice is checked without a frame in between.
    if (c.stored) PlayerPrefsAES::SetString("_curLanguage", c.stored);
    Localization::SetLanguage(c.current);
    SettingsOutBoard::Show();
    ASSERT_TRUE(SettingsOutBoard::Ins);
    EXPECT_EQ(SettingsOutBoard::Ins->languageController->curLanguage, c.shown);
    // Checked besides curLanguage, because the entry is what the player sees and the two must
    // agree.
    EXPECT_EQ(SettingsOutBoard::Ins->languageController->dropdown->value(), c.entry);
    Click(SettingsOutBoard::Ins->gameObject(), "Panel/Back");
    // The last case needs a store without the choice left by the case before it.
    engine::PlayerPrefs::DeleteAll();
    Tick();
  }
}

TEST_F(SettingsDialogsTest, DropDownEntriesFollowTheLanguageTableAndOtherIndexesChangeNothing) {
  SettingsOutBoard::Show();
  Tick();
  LanguageController& controller = *SettingsOutBoard::Ins->languageController;
  const LanguageEnum table[] = {LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en, LanguageEnum::jp,
                                LanguageEnum::kr};
  for (int index = 0; index < 5; ++index) {
    // Goes through the drop-down and its listener, which is why a frame had to pass after Show.
    controller.dropdown->SetValue(index);
    EXPECT_EQ(controller.curLanguage, table[index]) << index;
  }
  // The loop above ended on index 4, so kr is the value to be kept. 5 is the first index past the
  // end of the table.
  for (int index : {5, -1, 1000}) {
    // Called directly, so the index reaches the controller without passing through the drop-down.
    controller.ChooseLanguage(index);
    EXPECT_EQ(controller.curLanguage, LanguageEnum::kr) << index;
  }
}

TEST_F(SettingsDialogsTest, OpenListShowsTheChosenLanguageInYellow) {
  PlayerPrefsAES::SetString("_curLanguage", "jp");
  SettingsOutBoard::Show();
  Tick();
  GameObject& dialog = SettingsOutBoard::Ins->gameObject();
  Click(dialog, "Panel/Language/Dropdown");
  const char* items[] = {"Item 0: 简体中文", "Item 1: 繁體中文", "Item 2: English", "Item 3: 日本語",
                         "Item 4: 한국어"};
  for (int i = 0; i < 5; ++i) {
    GameObject* label =
        Find(dialog, std::string("Panel/Language/Dropdown/Dropdown List/Content/") + items[i] + "/ItemLabel");
    // Asserted, because the label is dereferenced next; a wrong item name in the path ends the
    // test here.
    ASSERT_NE(label, nullptr);
    const engine::Color colour = label->GetComponent<engine::Text>()->color();
    // The stored "jp" is entry 3, so that label alone is expected in yellow and the other four in
    // white. Channels run from 0 to 1, hence the division by 255.
    const engine::Color expected =
        i == 3 ? engine::Color{1, 235.0f / 255, 4.0f / 255, 1} : engine::Color{1, 1, 1, 1};
    EXPECT_EQ(colour, expected) << items[i];
  }
}

// A difficulty toggle writes its choice into the in-game settings dialog, whichever dialog it is on.
TEST_F(SettingsDialogsTest, DifficultyTogglesWriteTheInGameSettingsChoice) {
  struct Case {
    GameDifficult difficult;
    bool custom;
    const char* cellsAndBombs;  // the preset of the stored difficulty, copied for a preset toggle
  };
  for (const Case& c :
       {Case{GameDifficult::Normal, false, "20*27"}, Case{GameDifficult::Custom, true, "6*8"}}) {
    SCOPED_TRACE(static_cast<int>(c.difficult));
    engine::PlayerPrefs::DeleteAll();
    // Both dialogs open with this stored 2, which is Hard. The Normal toggle still yields "20*27",
    // the preset of the stored 2 and not of Normal, because the toggle changes the dialog's choice
    // and not the stored difficulty.
    Defines::SetDifficulty(2);
    // Starts from the opposite value, so the check below passes only if the toggle has written it.
    Defines::SetIsCustom(!c.custom);
    SettingsBoard::Show();
    SettingsOutBoard::Show();
    // Placed on the menu dialog while both dialogs are open, so a toggle that wrote to its own
    // dialog would be caught.
    GameObject* choice = GameObject::Create("Choice", &SettingsOutBoard::Ins->gameObject());
    choice->AddComponent<engine::Toggle>();
    choice->AddComponent<SettingToggle>()->difficult = c.difficult;
    // An empty path presses the object itself.
    Click(*choice, "");
    EXPECT_EQ(SettingsBoard::Ins->gameDifficult, c.difficult);
    EXPECT_EQ(SettingsOutBoard::Ins->gameDifficult, GameDifficult::Hard);  // untouched
    EXPECT_EQ(engine::PlayerPrefs::GetInt("_isCustom", -1), c.custom ? 1 : 0);
    EXPECT_EQ(Defines::CellsAndBombs(), c.cellsAndBombs);
    Click(*choice, "");  // turning it off chooses nothing
    EXPECT_EQ(SettingsBoard::Ins->gameDifficult, c.difficult);
    // Takes the stack back so that the next case shows both dialogs anew, from the values it
    // stores.
    ModMenu::Ins->BackTo(nullptr, true);
    Tick();
  }
}

}  // namespace
}  // namespace bombclear::dialogs_test
