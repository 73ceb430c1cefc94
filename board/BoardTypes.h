#pragma once

#include <cstdint>

// The board's vocabulary. Every value is fixed: the rules compare and combine the numbers directly
// (a cell hides a mine when (tag | 2) == 3), and the difficulty is stored as its number.
namespace bombclear {

// What a short tap on a covered cell does.
enum class OperationState : int32_t { ClearBomb = 0, MackFlag = 1 };

// The outcome handed to the round-end handler.
enum class GameState : int32_t { Failure = 0, Win = 1, Gaming = 2 };

// What a cell holds and, for covered cells, whether its flag is right.
enum class ElementTag : int32_t {
  Empty = 0,             // opened, no adjacent mine
  Bomb = 1,              // a mine without a flag
  Number = 2,            // opened, 1 to 8 adjacent mines
  FlagBombReal = 3,      // a flag on a mine
  FlagBombFalse = 4,     // a flag on a safe cell
  FlagBombRealShow = 5,  // never produced by play; drawn like a wrong flag after a loss
  NotBomb = 6,           // a covered safe cell (every cell before the mines are placed)
};

// The cell's button mode, which decides what a dig-mode tap does.
enum class ClickButtonState : int32_t { Normal = 0, Flag = 1, Number = 2 };

enum class ElementState : int32_t { Opened = 0, Flaged = 1, NotOpened = 2 };

enum class GameRunState : int32_t { None = 0, Start = 1, Pause = 2, Over = 3, Runing = 4 };

// The difficulty levels as the settings screens name them; the stored value indexes the board table.
enum class GameDifficult : int32_t { None = -1, Easy = 0, Normal = 1, Hard = 2, Custom = 3 };

enum class Cheat : int32_t { NoCheat = 0, Cheat = 1 };

// True for the two tags that hide a mine: Bomb and FlagBombReal.
constexpr bool HoldsMine(ElementTag tag) {
  return (static_cast<int32_t>(tag) | 2) == 3;
}

}  // namespace bombclear
