// What the player sees: screenshots of the real game checked pixel by pixel against the art.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/Resources.h"
#include "screens/ModMenu.h"
#include "tests/e2e/GameFixture.h"

namespace bombclear::e2e {
namespace {

using engine::Color;
using engine::Texture2D;

bool Near(Color a, Color b, float tolerance = 0.1f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// The art as packed in the atlas "UI".
class Art {
 public:
  Art() : atlas_(Texture2D::LoadFile(engine::Resources::ContentDirectory() / "Atlas" / "UI.png")) {}
  Color CentreOf(const std::string& sprite) const {
    const engine::Rect r = Rect(sprite);
    return atlas_->GetPixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  }
  // The darkest opaque pixel of a sprite: a number's ink.
  Color InkOf(const std::string& sprite) const {
    const engine::Rect r = Rect(sprite);
    Color ink{1, 1, 1, 1};
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const Color c = atlas_->GetPixel(x, y);
        if (c.a > 0.9f && c.r + c.g + c.b < ink.r + ink.g + ink.b) ink = c;
      }
    }
    return ink;
  }
  bool loaded() const { return atlas_ != nullptr; }

 private:
  static engine::Rect Rect(const std::string& sprite) {
    return engine::AtlasLoader::FindSprite("UI/" + sprite)->rect;
  }
  std::shared_ptr<Texture2D> atlas_;
};

class ScreenshotTest : public GameFixture {
 protected:
  Color PixelAt(const Texture2D& frame, int x, int y) {
    const engine::Vector2 p = CellPoint(x, y);
    return frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // The share of a cell's pixels (its middle half) that are near `colour`.
  float ShareOfCell(const Texture2D& frame, int x, int y, Color colour) {
    const engine::Vector2 p = CellPoint(x, y);
    const int half = 12;  // cells are about 60 px on this 540 px wide window
    int near = 0, all = 0;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        ++all;
        near += Near(frame.GetPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy), colour, 0.12f);
      }
    }
    return static_cast<float>(near) / static_cast<float>(all);
  }
  Art art;
};

TEST_F(ScreenshotTest, FreshBoardShowsEveryCellCovered) {
  ASSERT_TRUE(art.loaded());
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  const Color covered = art.CentreOf("f_block");
  for (int x = 0; x < 10; ++x) {
    for (int y = 0; y < 8; ++y) {
      EXPECT_TRUE(Near(PixelAt(*frame, x, y), covered)) << "cell " << x << "," << y;
    }
  }
  // Outside the board: the screen background, not a cell.
  EXPECT_FALSE(Near(frame->GetPixel(270, 20), covered));
}

TEST_F(ScreenshotTest, FinishedBoardShowsOpenedCellsNumbersAndTheMine) {
  PlaceMines({{9, 7}});
  Play("tap " + At(0, 0) + "\nwait 1.2");
  ASSERT_EQ(board().curRunState, GameRunState::Over);
  ModMenu::Ins->Back(true);  // the round-end dialog, dimming the board, goes; the board stays as it ended
  Play("wait 0.1\nscreenshot " + (dataDir / "won.png").string());
  auto frame = Texture2D::LoadFile(dataDir / "won.png");
  ASSERT_NE(frame, nullptr);
  const Color covered = art.CentreOf("f_block");
  const Color opened = art.CentreOf("f_cells_empty");
  // Opened empty cells are drawn transparent: the board's panel shows, the colour of an opened cell.
  for (auto [x, y] : {std::pair{0, 0}, {4, 4}, {9, 0}, {0, 7}}) {
    EXPECT_TRUE(Near(PixelAt(*frame, x, y), opened)) << x << "," << y;
    EXPECT_FALSE(Near(PixelAt(*frame, x, y), covered)) << x << "," << y;
  }
  // The three neighbours of the mine show a 1 in its ink; the mine itself stays covered on a win.
  const Color ink = art.InkOf("i_number_1");
  for (auto [x, y] : {std::pair{8, 6}, {8, 7}, {9, 6}})
    EXPECT_GT(ShareOfCell(*frame, x, y, ink), 0.05f) << x << "," << y;
  EXPECT_LT(ShareOfCell(*frame, 4, 4, ink), 0.01f);
  EXPECT_TRUE(Near(PixelAt(*frame, 9, 7), covered));
}

}  // namespace
}  // namespace bombclear::e2e
