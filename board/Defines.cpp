/*
 * Reads and writes the game's settings and records in the engine's stored preferences, with one
 * getter and setter pair for each key. The pairs go through four small helpers for integers and
 * switches, while the mine ratio and the size text use the store directly. Each getter supplies
 * the value that stands for an absent key, and no setter checks its range, so callers validate
 * what they read.
 */
#include "board/Defines.h"

#include "engine/prefs/PlayerPrefs.h"

namespace bombclear {

using engine::PlayerPrefs;

namespace {

int GetInt(const std::string& key, int fallback) {
  return PlayerPrefs::GetInt(key, fallback);
}
void SetInt(const std::string& key, int value) {
  PlayerPrefs::SetInt(key, value);
}
// A switch is on only when exactly 1 is stored; any other number reads as off.
bool GetSwitch(const std::string& key, int fallback) {
  return PlayerPrefs::GetInt(key, fallback) == 1;
}
void SetSwitch(const std::string& key, bool on) {
  // Writes exactly 1 or 0, which keeps the value readable by the strict test in GetSwitch.
  PlayerPrefs::SetInt(key, on ? 1 : 0);
}

}  // namespace

int Defines::Difficulty() {
  // An absent key gives 0, the smallest board: 8 by 10 cells at ratio 0.115 is 9.2, rounded down
  // to 9 mines.
  return GetInt(difficulty, 0);
}
void Defines::SetDifficulty(int value) {
  SetInt(difficulty, value);
}
int Defines::MaxDifficulty() {
  return GetInt(maxDifficult, 0);
}
void Defines::SetMaxDifficulty(int value) {
  SetInt(maxDifficult, value);
}
int Defines::CurDifficulty() {
  return GetInt(curDifficult, 0);
}
void Defines::SetCurDifficulty(int value) {
  SetInt(curDifficult, value);
}
int Defines::CompleteDiff() {
  return GetInt(completeDiff, 0);
}
void Defines::SetCompleteDiff(int value) {
  SetInt(completeDiff, value);
}
int Defines::Row() {
  return GetInt(_row, 6);
}
void Defines::SetRow(int value) {
  SetInt(_row, value);
}
int Defines::Column() {
  return GetInt(_column, 8);
}
void Defines::SetColumn(int value) {
  SetInt(_column, value);
}
float Defines::Bombs() {
  // A share of the cells, not a count of mines; SetRowColumn stores 0.115 here for difficulty 0.
  return PlayerPrefs::GetFloat(_bombs, 0.15f);
}
void Defines::SetBombs(float value) {
  PlayerPrefs::SetFloat(_bombs, value);
}
std::string Defines::CellsAndBombs() {
  return PlayerPrefs::GetString(_cellsandbombs, "6*8");
}
void Defines::SetCellsAndBombs(const std::string& value) {
  PlayerPrefs::SetString(_cellsandbombs, value);
}
bool Defines::Sound_On() {
  // The fallback 1 passes the switch test, so sound is on until something else is stored.
  return GetSwitch(sound_on, 1);
}
void Defines::SetSound_On(bool value) {
  SetSwitch(sound_on, value);
}
bool Defines::Viberate_On() {
  return GetSwitch(viberate_on, 1);
}
void Defines::SetViberate_On(bool value) {
  SetSwitch(viberate_on, value);
}
int Defines::GameTime() {
  return GetInt(gametime, 0);
}
void Defines::SetGameTime(int value) {
  // InitGame stores the old value plus one, so this counts rounds set up, including replays.
  SetInt(gametime, value);
}
bool Defines::IsCustom() {
  return GetSwitch(isCustom, 0);
}
void Defines::SetIsCustom(bool value) {
  SetSwitch(isCustom, value);
}
bool Defines::FirstGame() {
  // Only a stored 0 or an absent key reads as true; any other number reads as false.
  return GetInt(firstGame, 0) == 0;
}
void Defines::SetFirstGame(bool value) {
  SetInt(firstGame, value ? 0 : 1);
}
int Defines::EasyBestTime() {
  // An absent record reads as 0, so a caller cannot tell it from a stored time of 0.
  return GetInt(easyBestTime, 0);
}
void Defines::SetEasyBestTime(int value) {
  SetInt(easyBestTime, value);
}
int Defines::NormalBestTime() {
  return GetInt(normalBestTime, 0);
}
void Defines::SetNormalBestTime(int value) {
  SetInt(normalBestTime, value);
}
int Defines::HardBestTime() {
  return GetInt(hardBestTime, 0);
}
void Defines::SetHardBestTime(int value) {
  SetInt(hardBestTime, value);
}
int Defines::ExpertBestTime() {
  return GetInt(expertBestTime, 0);
}
void Defines::SetExpertBestTime(int value) {
  SetInt(expertBestTime, value);
}

}  // namespace bombclear
