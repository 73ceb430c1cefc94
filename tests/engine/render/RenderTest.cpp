// The renderer draws what the canvases hold: pixels read back from a headless frame.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resample.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Texture2D;

constexpr int kSize = 100;

// Colours read back as bytes; compare with a little room for rounding and filtering.
void ExpectColor(const Texture2D& frame, int x, int yFromBottom, Color want, const char* where) {
  const Color got = frame.GetPixel(x, frame.height() - 1 - yFromBottom);
  const float tolerance = 3.0f / 255;
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

class RenderTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Screen::SetSize(kSize, kSize);
    std::string error;
    renderer_ = engine::Renderer::CreateOffscreen(kSize, kSize, &error);
    ASSERT_NE(renderer_, nullptr) << error;
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();  // one unit = one pixel; origin at the screen's centre
  }
  void TearDown() override {
    ResetEngine();
    renderer_.reset();
    engine::Screen::Reset();
    EngineFixture::TearDown();
  }

  // An image of a plain colour over the rectangle x, y (from the bottom-left of the screen), w, h.
  GameObject* Box(const char* name, float x, float y, float w, float h, Color color,
                  GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent != nullptr ? parent : canvas_);
    o->transform().SetSizeDelta({w, h});
    o->transform().SetAnchoredPosition({x + w / 2 - kSize / 2.0f, y + h / 2 - kSize / 2.0f});
    o->AddComponent<Image>()->SetColor(color);
    return o;
  }

  std::shared_ptr<Texture2D> Frame() {
    renderer_->RecordCanvases({0, 0, 0, 1});
    std::string error;
    auto frame = renderer_->ReadFrame(&error);
    EXPECT_NE(frame, nullptr) << error;
    return frame;
  }

  std::unique_ptr<engine::Renderer> renderer_;
  GameObject* canvas_ = nullptr;
};

TEST_F(RenderTest, ColoursOrderAndAlphaReachThePixels) {
  Box("Red", 0, 0, 50, 100, {1, 0, 0, 1});
  Box("Blue", 25, 50, 50, 50, {0, 0, 1, 0.5f});  // drawn after red: half over it
  GameObject* faded = Box("Green", 60, 0, 40, 40, {0, 1, 0, 1});
  faded->AddComponent<engine::CanvasGroup>()->SetAlpha(0.25f);

  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  ExpectColor(*frame, 10, 10, {1, 0, 0}, "red alone");
  ExpectColor(*frame, 40, 75, {0.5f, 0, 0.5f}, "blue at half over red");
  ExpectColor(*frame, 70, 75, {0, 0, 0.5f}, "blue at half over the clear colour");
  ExpectColor(*frame, 80, 20, {0, 0.25f, 0}, "green faded by its group");
  ExpectColor(*frame, 80, 60, {0, 0, 0}, "nothing");
}

TEST_F(RenderTest, SpritesDrawTheirTexelsScaledAndRotated) {
  // A 4 × 4 picture with four coloured quadrants, as an atlas file.
  support::TempDir dir;
  Texture2D picture(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool right = x >= 2, bottom = y >= 2;
      picture.SetPixel(x, y,
                       right ? (bottom ? Color{1, 1, 0, 1} : Color{0, 1, 0, 1})
                             : (bottom ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1}));
    }
  }
  ASSERT_TRUE(picture.SavePng(dir / "atlas.png"));
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = (dir / "atlas.png").string();
  sprite->rect = {0, 0, 4, 4};

  GameObject* o = Box("Sprite", 10, 10, 80, 80, {1, 1, 1, 1});
  o->GetComponent<Image>()->SetSprite(sprite);
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  ExpectColor(*frame, 25, 75, {1, 0, 0}, "top-left texels at the top left");
  ExpectColor(*frame, 75, 75, {0, 1, 0}, "top-right");
  ExpectColor(*frame, 25, 25, {0, 0, 1}, "bottom-left");
  ExpectColor(*frame, 75, 25, {1, 1, 0}, "bottom-right");
  ExpectColor(*frame, 5, 5, {0, 0, 0}, "outside");

  // A quarter turn counter-clockwise takes the top-left quadrant to the bottom left.
  o->transform().SetLocalRotation(90);
  frame = Frame();
  ASSERT_NE(frame, nullptr);
  ExpectColor(*frame, 25, 25, {1, 0, 0}, "rotated: red at the bottom left");
  ExpectColor(*frame, 75, 75, {1, 1, 0}, "rotated: yellow at the top right");
}

TEST_F(RenderTest, OpaqueAndOneColourSpritesBlendAsTheirTintSays) {
  // Sprites stretched over 40 × 40 pixels, above a green box: an opaque picture is copied over
  // what lies below, a picture of one colour becomes a block of that colour; a tint that is not
  // opaque white makes either blend.
  support::TempDir dir;
  Texture2D picture(4, 2);  // left half: red and blue quadrants, right half: all white
  for (int y = 0; y < 2; ++y) {
    picture.SetPixel(0, y, {1, 0, 0, 1});
    picture.SetPixel(1, y, {0, 0, 1, 1});
    picture.SetPixel(2, y, {1, 1, 1, 1});
    picture.SetPixel(3, y, {1, 1, 1, 1});
  }
  ASSERT_TRUE(picture.SavePng(dir / "atlas.png"));
  const auto sprite = [&](engine::Rect rect) {
    auto s = std::make_shared<engine::Sprite>();
    s->texture = (dir / "atlas.png").string();
    s->rect = rect;
    return s;
  };
  struct Case {
    const char* what;
    engine::Rect texels;
    Color tint;
    Color left, right;  // near its left and right edges
  };
  const Case cases[] = {
      {"opaque, untinted", {0, 0, 2, 2}, {1, 1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
      {"opaque, half alpha", {0, 0, 2, 2}, {1, 1, 1, 0.5f}, {0.5f, 0.5f, 0}, {0, 0.5f, 0.5f}},
      {"one colour, tinted blue", {2, 0, 2, 2}, {0, 0, 1, 1}, {0, 0, 1}, {0, 0, 1}},
      {"one colour, tinted half red", {2, 0, 2, 2}, {1, 0, 0, 0.5f}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    Box("Green", 0, 0, kSize, kSize, {0, 1, 0, 1});
    GameObject* o = Box("Sprite", 30, 30, 40, 40, c.tint);
    o->GetComponent<Image>()->SetSprite(sprite(c.texels));
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    ExpectColor(*frame, 32, 50, c.left, "left edge");
    ExpectColor(*frame, 67, 50, c.right, "right edge");
    ExpectColor(*frame, 10, 10, {0, 1, 0}, "beside it");
  }
}

TEST_F(RenderTest, AnOpaquePictureHidesWhatLiesBelowItAndNothingElse) {
  // A red box, a translucent green one across its edge, a blue picture (opaque, 70 × 70) over
  // parts of both, and a white box over the picture.
  support::TempDir dir;
  Texture2D blue(2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) blue.SetPixel(x, y, {0, 0, 1, 1});
  }
  ASSERT_TRUE(blue.SavePng(dir / "blue.png"));
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = (dir / "blue.png").string();
  sprite->rect = {0, 0, 2, 2};
  Box("Red", 0, 0, 60, 60, {1, 0, 0, 1});
  Image* green = Box("Green", 50, 0, 40, 40, {0, 1, 0, 0.5f})->GetComponent<Image>();
  Box("Blue", 20, 20, 70, 70, {1, 1, 1, 1})->GetComponent<Image>()->SetSprite(sprite);
  Box("White", 50, 50, 10, 10, {1, 1, 1, 1});
  struct Point {
    int x, y;
    Color want;
    const char* what;
  };
  const auto expect = [&](const Texture2D& frame, const std::vector<Point>& points) {
    for (const Point& p : points) ExpectColor(frame, p.x, p.y, p.want, p.what);
  };
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  expect(*frame, {{10, 10, {1, 0, 0}, "red below the picture"},
                  {10, 19, {1, 0, 0}, "red just below it"},
                  {19, 50, {1, 0, 0}, "red just left of it"},
                  {10, 50, {1, 0, 0}, "red beside it"},
                  {55, 10, {0.5f, 0.5f, 0}, "green over red, below it"},
                  {75, 10, {0, 0.5f, 0}, "green alone"},
                  {30, 30, {0, 0, 1}, "the picture over red"},
                  {70, 30, {0, 0, 1}, "the picture over green"},
                  {55, 55, {1, 1, 1}, "white over the picture"},
                  {10, 80, {0, 0, 0}, "nothing"}});
  // Drawn again in part: the green box's area, across the picture's edge.
  green->SetColor({0, 1, 0, 0.25f});
  frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_LT(renderer_->lastDrawnArea().width(), kSize);
  expect(*frame, {{55, 10, {0.75f, 0.25f, 0}, "green over red, below it"},
                  {55, 19, {0.75f, 0.25f, 0}, "just below it"},
                  {75, 10, {0, 0.25f, 0}, "green alone"},
                  {70, 30, {0, 0, 1}, "the picture over green"},
                  {55, 55, {1, 1, 1}, "white over the picture"}});
}

TEST_F(RenderTest, AStretchedPictureHalfHiddenShowsTheSameTexelsAsWhenAllOfItShows) {
  auto texture = std::make_shared<Texture2D>(2, 2);
  texture->SetPixel(0, 0, {1, 0, 0, 1});
  texture->SetPixel(1, 0, {0, 1, 0, 1});
  texture->SetPixel(0, 1, {0, 0, 1, 1});
  texture->SetPixel(1, 1, {1, 1, 1, 0.5f});
  GameObject* stretched = Box("Stretched", 0, 0, 50, 50, {1, 1, 1, 1});
  stretched->GetComponent<Image>()->SetEnabled(false);
  stretched->AddComponent<engine::RawImage>()->SetTexture(texture);
  support::TempDir dir;
  Texture2D grey(2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) grey.SetPixel(x, y, {0.5f, 0.5f, 0.5f, 1});
  }
  ASSERT_TRUE(grey.SavePng(dir / "grey.png"));
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = (dir / "grey.png").string();
  sprite->rect = {0, 0, 2, 2};
  GameObject* cover = Box("Cover", 20, 20, 70, 70, {1, 1, 1, 1});
  cover->GetComponent<Image>()->SetSprite(sprite);
  auto covered = Frame();
  cover->SetActive(false);
  renderer_->Invalidate();
  auto whole = Frame();
  ASSERT_TRUE(covered && whole);
  // Outside the cover (x 20 to 90, rows 10 to 80 from the top) the two frames are the same.
  int differing = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (x >= 20 && x < 90 && y >= 10 && y < 80) continue;
      if (std::memcmp(covered->pixels() + (y * kSize + x) * 4, whole->pixels() + (y * kSize + x) * 4, 4) != 0)
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(RenderTest, AnUnchangedFrameIsNotDrawnAgain) {
  GameObject* o = Box("Box", 0, 0, 10, 10, {1, 0, 0, 1});
  EXPECT_TRUE(renderer_->RecordCanvases());
  renderer_->Submit();
  EXPECT_FALSE(renderer_->RecordCanvases());
  o->GetComponent<Image>()->SetColor({0, 1, 0, 1});
  EXPECT_TRUE(renderer_->RecordCanvases());
  renderer_->Submit();
  o->transform().SetAnchoredPosition({3, 0});
  EXPECT_TRUE(renderer_->RecordCanvases());
  renderer_->Invalidate();
  renderer_->Submit();
  EXPECT_FALSE(renderer_->RecordCanvases());
}

TEST_F(RenderTest, RawImageShowsItsTextureAndFollowsChanges) {
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->SetPixel(0, 0, {1, 0, 0, 1});
  texture->SetPixel(1, 0, {0, 0, 1, 1});
  GameObject* o = GameObject::Create("Raw", canvas_);
  o->transform().SetSizeDelta({kSize, kSize});
  o->AddComponent<engine::RawImage>()->SetTexture(texture);
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  ExpectColor(*frame, 10, 50, {1, 0, 0}, "left texel");
  ExpectColor(*frame, 90, 50, {0, 0, 1}, "right texel");
  texture->SetPixel(0, 0, {0, 1, 0, 1});
  frame = Frame();
  ASSERT_NE(frame, nullptr);
  ExpectColor(*frame, 10, 50, {0, 1, 0}, "left texel after the change");
}

TEST_F(RenderTest, TextDrawsGlyphsOfEveryLanguageInItsColour) {
  for (char32_t c : {U'A', U'中', U'國', U'あ', U'ア', U'한'})
    EXPECT_TRUE(engine::Font::HasGlyph(c)) << int(c);
  GameObject* o = GameObject::Create("Text", canvas_);
  o->transform().SetSizeDelta({kSize, kSize});
  auto* text = o->AddComponent<engine::Text>();
  text->SetText("中");
  text->SetFontSize(80);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor({0, 1, 0, 1});
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  // The ideograph's vertical stroke runs through the middle; the corners stay clear.
  int lit = 0;
  for (int y = 20; y < 80; ++y) lit += frame->GetPixel(50, y).g > 0.5f ? 1 : 0;
  EXPECT_GT(lit, 40);
  ExpectColor(*frame, 2, 2, {0, 0, 0}, "corner");
  EXPECT_EQ(frame->GetPixel(50, 50).r, 0.0f);
}

TEST_F(RenderTest, CarriageReturnsDrawNoGlyph) {
  GameObject* o = GameObject::Create("Text", canvas_);
  o->transform().SetSizeDelta({kSize, kSize});
  auto* text = o->AddComponent<engine::Text>();
  text->SetFontSize(12);
  text->SetColor({0, 1, 0, 1});
  struct Case {
    const char* text;
    const char* same;  // drawn exactly as this
  };
  // A table line break is a carriage return and a line feed; the return has no glyph to draw.
  for (const Case& c : {Case{"ab\r\ncd", "ab\ncd"}, Case{"ab\rcd", "abcd"}}) {
    text->SetText(c.same);
    auto expected = Frame();
    text->SetText(c.text);
    auto drawn = Frame();
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(drawn, nullptr);
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) differing += drawn->GetPixel(x, y) == expected->GetPixel(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << c.same;
  }
}

TEST(Resample, AreaAverageAndNoBleedFromNeighbours) {
  Texture2D source(6, 2);
  // Texels 1..4 of both rows: white, black, white, black; 0 and 5 red neighbours.
  for (int y = 0; y < 2; ++y) {
    source.SetPixel(0, y, {1, 0, 0, 1});
    source.SetPixel(5, y, {1, 0, 0, 1});
    for (int x = 1; x <= 4; ++x) source.SetPixel(x, y, x % 2 == 1 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
  }
  Texture2D half(2, 1);
  engine::ResampleRect(source, 1, 0, 4, 2, half);
  for (int x = 0; x < 2; ++x) {
    const Color c = half.GetPixel(x, 0);
    EXPECT_NEAR(c.r, 0.5f, 1.0f / 255);
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
  }
  // Transparent texels add no colour: a transparent red texel beside an opaque blue one gives blue
  // at half coverage, not purple.
  Texture2D edge(2, 1);
  edge.SetPixel(0, 0, {1, 0, 0, 0});
  edge.SetPixel(1, 0, {0, 0, 1, 1});
  Texture2D one(1, 1);
  engine::ResampleRect(edge, 0, 0, 2, 1, one);
  EXPECT_NEAR(one.GetPixel(0, 0).b, 1, 1.0f / 255);
  EXPECT_NEAR(one.GetPixel(0, 0).a, 0.5f, 1.0f / 255);
}

}  // namespace
