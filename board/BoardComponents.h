#pragma once

namespace bombclear {

// Registers the board's component types ("Element", "GridPool", "BombClearManager") for templates.
void RegisterBoardComponents();

}  // namespace bombclear
