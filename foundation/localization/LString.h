/*
 * Generates the text key constants from a single macro list, so that a key is written once and its
 * constant, its string and its place in the key array can't drift apart. The list macro takes
 * another macro, X, and applies it to each key; the class expands it twice, first into named
 * constants and then into array elements. The constants hold keys and not texts: a text is found
 * by passing the key to LocalizedDict once the table holding it has been loaded.
 */
#pragma once

#include <array>

// The text keys the game and its screens use, each a constant whose value is its own name, and
// the loaders of the game's three text tables. Some spellings (LAUGUAGE, CHALLANGE, Tip_PUSH)
// are the keys' own and must stay.
#define BOMBCLEAR_LSTRING_KEYS(X)               \
  X(VeskAdDialog_Content_BtnReward_Text)        \
  X(VeskAdDialog_Content_Install_Text)          \
  X(VeskAdDialog_Content_View_Text)             \
  X(VeskAdDialog_Reward_Claimed)                \
  X(VeskPass_Login_Title)                       \
  X(VeskPass_Login_UserName_UserNameInit)       \
  X(VeskPass_Login_Password_PasswordInit)       \
  X(VeskPass_Login_LoginButton_Text)            \
  X(VeskPass_Login_QuickLoginButton_Text)       \
  X(VeskPass_Login_FindPasswordButton)          \
  X(VeskPass_Login_RegisterButton_Text)         \
  X(VeskPass_Register_Title)                    \
  X(VeskPass_Register_UserName_UserNameInit)    \
  X(VeskPass_Register_Password_PasswordInit)    \
  X(VeskPass_Register_Check_PasswordInit)       \
  X(VeskPass_Register_UserAgreement)            \
  X(VeskPass_FindPassword_Tip)                  \
  X(QRCodeDialog_Pos_Tip)                       \
  X(GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK)   \
  X(GAMECLIENT_VESKPASSLOGIN_REQUESTCALLBACK_1) \
  X(GAMECLIENT_TESTSTORE_TITLE)                 \
  X(GAMECLIENT_TESTSTORE_ORDER_NOTE)            \
  X(GAMECLIENT_TESTSTORE_RESTORE_NOTE)          \
  X(GAMECLIENT_TESTSTORE_BUY)                   \
  X(GAMECLIENT_TESTSTORE_RESTORE)               \
  X(GAMECLIENT_TESTSTORE_CANCEL)                \
  X(UI_VESKPASSUI_DOLOGIN)                      \
  X(UI_VESKPASSUI_DOLOGIN_1)                    \
  X(UI_VESKPASSUI_DOREGISTER)                   \
  X(UI_VESKPASSUI_DOREGISTER_1)                 \
  X(UI_VESKPASSUI_DOREGISTER_2)                 \
  X(UI_VESKPASSUI_DOREGISTER_3)                 \
  X(UI_APPLICATIONQUIT)                         \
  X(UI_YOUWIN)                                  \
  X(UI_UNLOCK_HARD)                             \
  X(UI_UNLOCK_EXPERT)                           \
  X(Tip_PUSH)                                   \
  X(TIP_CHALLANGE)                              \
  X(UI_PACKAGENAME_QUARVEN)                     \
  X(UI_SETTING_LANGUAGE)                        \
  X(UI_SETTING_LAUGUAGE_CONTENT)                \
  X(UI_SETTING_SOUND)                           \
  X(UI_SETTING_PUSH)                            \
  X(UI_SETTING_DIFFICULTY)                      \
  X(UI_SETTING_EASY)                            \
  X(UI_SETTING_NORMAL)                          \
  X(UI_SETTING_HARD)                            \
  X(UI_SETTING_CUSTOM)                          \
  X(UI_SETTING_CELLS)                           \
  X(UI_SETTING_BOMBS)                           \
  X(UI_SETTING_CONFIRM)                         \
  X(UI_SETTING_SETTING)                         \
  X(UI_SETTING_ON)                              \
  X(UI_SETTING_OFF)                             \
  X(UI_GAMEMENU_BACKGAME)                       \
  X(UI_GAMEMENU_NEWGAME)                        \
  X(UI_SETTING_EXPERT)                          \
  X(UI_GUIDE_1)                                 \
  X(UI_GUIDE_2)                                 \
  X(UI_GUIDE_3)                                 \
  X(UI_GUIDE_4)                                 \
  X(UI_GUIDE_5)                                 \
  X(UI_GAMEOVER_TITLE)                          \
  X(UI_GAMEOVER_RESURRECTION)                   \
  X(UI_GAMEOVER_AD)                             \
  X(UI_GAMEOVER_NO)                             \
  X(UI_GAMEOVER_WIN)                            \
  X(UI_GAMEOVER_LOSE)                           \
  X(UI_GAMEOVER_REOPEN)                         \
  X(UI_GAMEOVER_BESTTIME)

// Has no instance state. A key has to be a valid C++ identifier, because it becomes a member name,
// and a key listed twice fails to compile as a redeclared member.
class LString {
 public:
// The # operator turns the key into a string literal: X(UI_YOUWIN) becomes a constant UI_YOUWIN
// with the value "UI_YOUWIN". Renaming an entry therefore also changes the key that is looked up
// in the tables.
#define BOMBCLEAR_LSTRING_CONSTANT(key) static constexpr const char* key = #key;
  // The helper macro is needed only for this expansion and is undefined right after it, so it
  // doesn't leak into files that include this header.
  BOMBCLEAR_LSTRING_KEYS(BOMBCLEAR_LSTRING_CONSTANT)
#undef BOMBCLEAR_LSTRING_CONSTANT

#define BOMBCLEAR_LSTRING_ENTRY(key) #key,
  static constexpr std::array AllKeys{BOMBCLEAR_LSTRING_KEYS(BOMBCLEAR_LSTRING_ENTRY)};
#undef BOMBCLEAR_LSTRING_ENTRY

  // Texts used by code, texts of the screen layouts, texts of the house-ad and account screens.
  static bool Load_ScriptText();
  // Like the other two loaders, it gives false when the table is missing or malformed.
  static bool Load_UIPrefabText();
  // The three tables end up in one map, so a key present in two of them takes the text of the
  // table loaded last.
  static bool Load_VeskText();
};

// Adding or removing a key stops the build until this number is changed to match, which catches an
// entry lost from the list by accident.
static_assert(LString::AllKeys.size() == 70);
