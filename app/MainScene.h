#pragma once

namespace bombclear {
class BombClearManager;
}

namespace bombclear::app {

// The main scene as it stands until the game's screens exist: an event system, the cell pool, and
// the UI canvas (design size 1080 × 1920) with the screen background, the board panel and the grid
// container that BombClearManager fills. Returns the board controller, set up but not started.
BombClearManager* BuildMainScene();

}  // namespace bombclear::app
