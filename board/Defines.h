#pragma once

#include <string>

namespace bombclear {

// The game's own settings and records, as a static facade over the engine's stored preferences.
// It keeps no copy: every getter reads the store and every setter writes it at once. Booleans are
// stored as integers; FirstGame is stored inverted (0 = true), so an absent key means a first game.
class Defines {
 public:
  // Stored keys, in declaration order.
  static inline const std::string difficulty = "_difficulty";
  static inline const std::string maxDifficult = "_maxDifficult";
  static inline const std::string curDifficult = "_curDifficult";
  static inline const std::string completeDiff = "_completeDiff";
  static inline const std::string _row = "_row";
  static inline const std::string _column = "_column";
  static inline const std::string _bombs = "_bombs";
  static inline const std::string _cellsandbombs = "_cellsandbombs";
  static inline const std::string sound_on = "_sound_on";
  static inline const std::string viberate_on = "_viberate_on";
  static inline const std::string gametime = "_gametime";
  static inline const std::string isCustom = "_isCustom";
  static inline const std::string firstGame = "_firstGame";
  static inline const std::string easyBestTime = "_easyBestTime";
  static inline const std::string normalBestTime = "_normalBestTime";
  static inline const std::string hardBestTime = "_hardBestTime";
  static inline const std::string expertBestTime = "_expertBestTime";

  static int Difficulty();
  static void SetDifficulty(int value);
  static int MaxDifficulty();
  static void SetMaxDifficulty(int value);
  static int CurDifficulty();
  static void SetCurDifficulty(int value);
  static int CompleteDiff();
  static void SetCompleteDiff(int value);
  static int Row();
  static void SetRow(int value);
  static int Column();
  static void SetColumn(int value);
  static float Bombs();
  static void SetBombs(float value);
  static std::string CellsAndBombs();
  static void SetCellsAndBombs(const std::string& value);
  static bool Sound_On();
  static void SetSound_On(bool value);
  static bool Viberate_On();
  static void SetViberate_On(bool value);
  static int GameTime();
  static void SetGameTime(int value);
  static bool IsCustom();
  static void SetIsCustom(bool value);
  static bool FirstGame();
  static void SetFirstGame(bool value);
  static int EasyBestTime();
  static void SetEasyBestTime(int value);
  static int NormalBestTime();
  static void SetNormalBestTime(int value);
  static int HardBestTime();
  static void SetHardBestTime(int value);
  static int ExpertBestTime();
  static void SetExpertBestTime(int value);
};

}  // namespace bombclear
