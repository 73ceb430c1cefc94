// The in-game screen drawn in part: after every step of a round (a dig, the clock's tick, a pinch,
// a pan, the wheel's zoom, a flag, the pause dialog over the board) the window shows exactly what
// drawing the whole frame afresh shows, and the clock's tick redraws only a small part. (A zoomed
// board reaches under the header and the tools, so its pans and flags redraw most of the window.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "screens/GameBoard.h"
#include "screens/PauseBoard.h"
#include "tests/e2e/GameFixture.h"

namespace bombclear::e2e {
namespace {

class BoardRedrawTest : public GameFixture {
 protected:
  std::string TapOn(const engine::Component* screen, const std::string& path) {
    engine::GameObject* object = Find(screen, path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr ? "tap " + AtObject(*object) + "\n" : "";
  }
};

TEST_F(BoardRedrawTest, EveryStepOfARoundShowsWhatAWholeDrawingShows) {
  const engine::Vector2 middle = CellPoint(5, 4);
  const auto point = [](engine::Vector2 p) {
    std::ostringstream text;
    text << std::round(p.x) << " " << std::round(p.y);
    return text.str();
  };
  struct Step {
    const char* what;
    std::function<std::string()> script;  // made when the step runs: cells move as the board does
    float mostRedrawn;                    // the largest share of the window drawn again
  };
  const std::vector<Step> steps = {
      {"a dig opens an area and starts the clock", [&] { return "tap " + At(8, 4) + "\nwait 0.1"; }, 1},
      {"the clock's tick", [] { return std::string("wait 1.0"); }, 0.05f},
      {"a pinch zooms the board", [&] { return "pinch " + point(middle) + " 60 260 0.3\nwait 0.1"; }, 1},
      {"a drag pans it under the still header",
       [&] {
         return "drag " + point(middle) + " " + point(middle + engine::Vector2{-120, 90}) + " 0.3\nwait 0.5";
       },
       1},
      {"Ctrl + wheel zooms in",
       [&] { return "keydown ctrl ; wheel " + point(middle) + " 2 ; keyup ctrl\nwait 0.3"; }, 1},
      {"a right click flags a cell", [&] { return "click " + At(2, 2) + " right\nwait 0.1"; }, 1},
      {"the pause dialog opens over the board",
       [&] { return TapOn(GameBoard::Ins.get(), "Header/Row/Pause") + "wait 0.3"; }, 1},
      {"it closes, and the round goes on",
       [&] { return TapOn(PauseBoard::Ins.get(), "Panel/Resume") + "wait 0.3"; }, 1},
      {"the clock's next tick", [] { return std::string("wait 1.0"); }, 0.05f},
  };
  engine::Renderer& renderer = window->renderer();
  Frame();
  const float windowPixels = static_cast<float>(renderer.width()) * static_cast<float>(renderer.height());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(GameBoard::Ins);
    Play(step.script());
    auto shown = Frame();
    const engine::PixelArea drawn = renderer.lastDrawnArea();
    EXPECT_FALSE(drawn.empty()) << "the picture changed";
    EXPECT_LE(static_cast<float>(drawn.width()) * static_cast<float>(drawn.height()),
              step.mostRedrawn * windowPixels);
    renderer.Invalidate();
    auto whole = Frame();
    ASSERT_TRUE(shown && whole);
    EXPECT_EQ(renderer.lastDrawnArea(), (engine::PixelArea{0, 0, renderer.width(), renderer.height()}));
    EXPECT_EQ(std::memcmp(shown->pixels(), whole->pixels(),
                          static_cast<size_t>(shown->width()) * shown->height() * 4),
              0);
  }
  EXPECT_EQ(board().curRunState, GameRunState::Runing);
}

}  // namespace
}  // namespace bombclear::e2e
