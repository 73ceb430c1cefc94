// The font sized and resized on one face per weight, prepared ahead on a thread of its own; content
// pictures decoded ahead of their first use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureFiles.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Font;

// What a font freshly opened at one size says, against the same after other sizes were used.
struct Metrics {
  float advance, lineHeight;
  bool operator==(const Metrics&) const = default;
};
Metrics At(int pixelSize, Font::Weight weight) {
  return {Font::Advance(U'W', pixelSize, weight) + Font::Advance(U'中', pixelSize, weight),
          Font::LineHeight(pixelSize, weight)};
}

TEST(FontTest, ASizeMeasuresAlikeWhateverSizesCameBefore) {
  ASSERT_TRUE(Font::Available());
  struct Case {
    int pixelSize;
    Font::Weight weight;
  };
  const std::vector<Case> cases = {{12, Font::Weight::Regular},
                                   {40, Font::Weight::Regular},
                                   {40, Font::Weight::Bold},
                                   {96, Font::Weight::Regular},
                                   {12, Font::Weight::Bold}};
  std::vector<Metrics> fresh;
  for (const Case& c : cases) {
    Font::Shutdown();  // every size from a newly opened font
    fresh.push_back(At(c.pixelSize, c.weight));
  }
  Font::Shutdown();
  for (int round = 0; round < 2; ++round) {  // then all of them on the fonts kept open
    for (size_t i = 0; i < cases.size(); ++i) {
      EXPECT_EQ(At(cases[i].pixelSize, cases[i].weight), fresh[i])
          << cases[i].pixelSize << " px, round " << round;
    }
  }
  EXPECT_GT(fresh[1].advance, fresh[0].advance);  // larger is wider: the sizes really differ
  EXPECT_GT(fresh[3].lineHeight, fresh[1].lineHeight);
}

TEST(FontTest, PreparedAheadItIsTheFontOfTheFirstUse) {
  Font::Shutdown();
  const Metrics direct = At(30, Font::Weight::Regular);
  const std::string file = Font::FilePath();
  Font::Shutdown();
  Font::Prepare();  // on its own thread; the calls below wait for it
  EXPECT_TRUE(Font::Available());
  EXPECT_EQ(Font::FilePath(), file);
  EXPECT_EQ(At(30, Font::Weight::Regular), direct);
}

TEST(TextureFilesTest, APreloadedFileIsThePictureTheFileHolds) {
  support::TempDir dir{"texture-files"};
  engine::Texture2D picture(3, 2);
  picture.SetPixel(0, 0, {1, 0, 0, 1});
  picture.SetPixel(2, 1, {0, 0, 1, 0.5f});
  const std::string file = (dir / "picture.png").string();
  ASSERT_TRUE(picture.SavePng(file));
  const auto same = [&](const std::shared_ptr<engine::Texture2D>& t) {
    return t != nullptr && t->width() == 3 && t->height() == 2 &&
           std::memcmp(t->pixels(), picture.pixels(), 24) == 0;
  };

  engine::TextureFiles::Preload(file);
  EXPECT_TRUE(same(engine::TextureFiles::Load(file)));
  EXPECT_TRUE(same(engine::TextureFiles::Load(file))) << "a second use decodes the file again";

  const std::string missing = (dir / "missing.png").string();
  engine::TextureFiles::Preload(missing);
  std::string error;
  EXPECT_EQ(engine::TextureFiles::Load(missing, &error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

}  // namespace
