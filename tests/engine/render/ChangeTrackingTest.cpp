// A renderer that keeps its frame while nothing changes must show, after every kind of change, the
// picture that a renderer recording everything afresh shows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Texture2D;
using engine::Vector2;

constexpr int kSize = 120;

// A graphic that counts how often it is drawn.
class CountingBox : public engine::ComponentOf<CountingBox, engine::Graphic> {
 public:
  static inline int renders = 0;
  void Render(engine::RenderContext& context) const override {
    ++renders;
    context.DrawQuad({}, context.graphicRect(), {0, 0, 1, 1}, DrawColor(context.alpha()));
  }
};

class ChangeTrackingTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Screen::SetSize(kSize, kSize);
    std::string error;
    tracked_ = engine::Renderer::CreateOffscreen(kSize, kSize, &error);
    ASSERT_NE(tracked_, nullptr) << error;

    // A 4 × 4 atlas of four coloured quadrants.
    Texture2D picture(4, 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        picture.SetPixel(x, y,
                         x < 2 ? (y < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1})
                               : (y < 2 ? Color{0, 1, 0, 1} : Color{1, 1, 0, 1}));
      }
    }
    ASSERT_TRUE(picture.SavePng(dir_ / "atlas.png"));
    whole_ = Sprite({0, 0, 4, 4});
    quadrant_ = Sprite({2, 0, 2, 2}, 1);

    canvas_ = GameObject::Create("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f);
    back_ = Box("Back", canvas_, {-20, 0}, {60, 100})->GetComponent<Image>();
    back_->SetSprite(whole_);
    panel_ = GameObject::Create("Panel", canvas_);
    panel_->transform().SetSizeDelta({80, 80});
    group_ = panel_->AddComponent<engine::CanvasGroup>();
    tile_ = Box("Tile", panel_, {10, 10}, {30, 20});
    tile_->GetComponent<Image>()->SetColor({0, 1, 1, 1});
    label_ = GameObject::Create("Label", panel_)->AddComponent<engine::Text>();
    label_->transform().SetSizeDelta({80, 30});
    label_->SetFontSize(20);
    label_->SetText("AB");
    counter_ = GameObject::Create("Counter", panel_)->AddComponent<CountingBox>();
    counter_->transform().SetSizeDelta({6, 6});
    counter_->SetColor({1, 0, 1, 1});

    GameObject* view = Box("View", canvas_, {30, -30}, {40, 40});
    view->GetComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
    GameObject* content = GameObject::Create("Content", view);
    content_ = &content->transform();
    content->transform().SetSizeDelta({120, 120});
    item_ = Box("Item", content, {0, 0}, {20, 20})->GetComponent<Image>();
    item_->SetColor({1, 0.5f, 0, 1});
    scroll_ = view->AddComponent<engine::ScrollRect>();
    scroll_->SetContent(&content->transform());

    GameObject* overlay = Box("Overlay", canvas_, {-30, 30}, {30, 30});
    overlay->GetComponent<Image>()->SetColor({1, 1, 1, 0.5f});
    overlayCanvas_ = overlay->AddComponent<engine::Canvas>();
    overlayCanvas_->SetOverrideSorting(true);
    overlayCanvas_->SetSortingOrder(5);

    pixels_ = std::make_shared<Texture2D>(2, 2);
    pixels_->SetPixel(0, 0, {1, 1, 1, 1});
    auto* raw = Box("Raw", canvas_, {40, 40}, {20, 20});
    raw->GetComponent<Image>()->SetEnabled(false);
    raw_ = raw->AddComponent<engine::RawImage>();
    raw_->SetTexture(pixels_);
    Tick();
  }
  void TearDown() override {
    ResetEngine();
    tracked_.reset();
    engine::Screen::Reset();
    EngineFixture::TearDown();
  }

  engine::SpritePtr Sprite(engine::Rect rect, float border = 0) const {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = (dir_ / "atlas.png").string();
    sprite->rect = rect;
    for (float& b : sprite->border) b = border;
    return sprite;
  }

  GameObject* Box(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetSizeDelta(size);
    o->transform().SetAnchoredPosition(at);
    o->AddComponent<Image>();
    return o;
  }

  // What a renderer that has recorded nothing before draws now.
  std::shared_ptr<Texture2D> FullFrame() {
    auto fresh = engine::Renderer::CreateOffscreen(kSize, kSize);
    fresh->RecordCanvases();
    return fresh->ReadFrame();
  }

  // The game loop's step with the kept renderer: record (or not), submit when it changed.
  bool TrackedFrame() {
    const bool changed = tracked_->RecordCanvases();
    if (changed) tracked_->Submit();
    return changed;
  }

  static bool SamePixels(const Texture2D& a, const Texture2D& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.pixels(), b.pixels(), static_cast<size_t>(a.width()) * a.height() * 4) == 0;
  }

  support::TempDir dir_{"change-tracking"};
  std::unique_ptr<engine::Renderer> tracked_;
  engine::SpritePtr whole_, quadrant_;
  GameObject* canvas_ = nullptr;
  Image* back_ = nullptr;
  GameObject* panel_ = nullptr;
  engine::CanvasGroup* group_ = nullptr;
  GameObject* tile_ = nullptr;
  engine::Text* label_ = nullptr;
  CountingBox* counter_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
  engine::Transform* content_ = nullptr;
  Image* item_ = nullptr;
  engine::Canvas* overlayCanvas_ = nullptr;
  std::shared_ptr<Texture2D> pixels_;
  engine::RawImage* raw_ = nullptr;
  GameObject* added_ = nullptr;
};

TEST_F(ChangeTrackingTest, EveryChangeShowsWhatAFullRecordShows) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  engine::Transform& tile = tile_->transform();
  const std::vector<Change> changes = {
      {"anchored position",
       [&] {
         tile.SetAnchoredPosition({-10, 5});
       }},
      {"local position",
       [&] {
         tile.SetLocalPosition({-12, 3, 0});
       }},
      {"size",
       [&] {
         tile.SetSizeDelta({40, 30});
       }},
      {"size along one axis", [&] { tile.SetSizeWithCurrentAnchors(0, 24); }},
      {"anchors",
       [&] {
         tile.SetAnchors({0, 0}, {0, 0});
       }},
      {"pivot",
       [&] {
         tile.SetPivot({0, 0});
       }},
      {"scale of a parent",
       [&] {
         panel_->transform().SetLocalScale({1.25f, 0.75f, 1});
       }},
      {"rotation of a parent", [&] { panel_->transform().SetLocalRotation(30); }},
      {"deactivated", [&] { tile_->SetActive(false); }},
      {"activated", [&] { tile_->SetActive(true); }},
      {"sibling order", [&] { panel_->SetAsFirstSibling(); }},  // under the picture now
      {"parent", [&] { tile_->SetParent(canvas_); }},
      {"created",
       [&] {
         added_ = Box("Added", canvas_, {0, -40}, {50, 10});
       }},
      {"destroyed at the end of the frame",
       [&] {
         GameObject::Destroy(added_);
         Tick();
       }},
      {"colour",
       [&] {
         tile_->GetComponent<Image>()->SetColor({1, 0, 0, 1});
       }},
      {"sprite", [&] { back_->SetSprite(quadrant_); }},
      {"sliced", [&] { back_->SetType(Image::Type::Sliced); }},
      {"text", [&] { label_->SetText("ABC"); }},
      {"font size", [&] { label_->SetFontSize(28); }},
      {"alignment", [&] { label_->SetAlignment(engine::TextAnchor::LowerRight); }},
      {"group alpha", [&] { group_->SetAlpha(0.4f); }},
      {"group ignores its parents", [&] { group_->SetIgnoreParentGroups(true); }},
      {"graphic disabled", [&] { back_->SetEnabled(false); }},
      {"group disabled", [&] { group_->SetEnabled(false); }},
      {"canvas sorting", [&] { overlayCanvas_->SetSortingOrder(-5); }},
      {"canvas own sorting off", [&] { overlayCanvas_->SetOverrideSorting(false); }},
      {"canvas disabled", [&] { overlayCanvas_->SetEnabled(false); }},
      {"texture pixels",
       [&] {
         pixels_->SetPixel(1, 1, {0, 1, 0, 1});
       }},
      {"scroll position",
       [&] {
         scroll_->SetNormalizedPosition({1, 1});
       }},
      {"screen size",
       [&] {
         engine::Screen::SetSize(100, kSize);
         Tick();  // the canvas fits itself to the screen in its update
       }},
  };
  for (const Change& change : changes) {
    TrackedFrame();  // whatever reading the frames back left behind
    change.apply();
    EXPECT_TRUE(TrackedFrame()) << change.what << ": the picture changed";
    auto tracked = tracked_->ReadFrame();
    auto full = FullFrame();
    ASSERT_TRUE(tracked && full);
    EXPECT_TRUE(SamePixels(*tracked, *full)) << "after the change of " << change.what;
  }
}

// The software renderer draws a frame that differs from the one on screen in part only inside the
// area that changed; what it shows must still be what a full drawing shows, whatever lies in or
// across that area: blended layers, a stretched or turned picture cut by its edge, a dialog.
TEST_F(ChangeTrackingTest, PartialRedrawsShowWhatAFullDrawingShows) {
  // A stretched picture (2 × 2 texels over 20 × 20 pixels, filtered) and a turned sprite, with a
  // small marker that moves across each; a clock; a dialog of a dimmed screen and a panel.
  auto stretched = std::make_shared<Texture2D>(2, 2);
  stretched->SetPixel(0, 0, {1, 0, 0, 1});
  stretched->SetPixel(1, 1, {0, 0, 1, 0.5f});
  GameObject* raw = Box("Stretched", canvas_, {-35, -40}, {20, 20});
  raw->GetComponent<Image>()->SetEnabled(false);
  raw->AddComponent<engine::RawImage>()->SetTexture(stretched);
  GameObject* turned = Box("Turned", canvas_, {-40, 45}, {24, 16});
  turned->GetComponent<Image>()->SetSprite(whole_);
  turned->transform().SetLocalRotation(20);
  Image* marker = Box("Marker", canvas_, {-50, -40}, {3, 3})->GetComponent<Image>();
  marker->SetColor({1, 1, 1, 0.7f});
  auto* clock = GameObject::Create("Clock", canvas_)->AddComponent<engine::Text>();
  clock->transform().SetSizeDelta({50, 20});
  clock->transform().SetAnchoredPosition({30, 45});
  clock->SetFontSize(14);
  clock->SetText("0:41");
  GameObject* dialog = GameObject::Create("Dialog", canvas_);
  dialog->transform().SetAnchors({0, 0}, {1, 1});
  dialog->transform().SetSizeDelta({0, 0});
  dialog->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});
  engine::Canvas* dialogCanvas = dialog->AddComponent<engine::Canvas>();
  dialogCanvas->SetOverrideSorting(true);
  dialogCanvas->SetSortingOrder(10);
  Image* panel = Box("DialogPanel", dialog, {0, 0}, {50, 30})->GetComponent<Image>();
  panel->SetSprite(quadrant_);
  panel->SetType(Image::Type::Sliced);
  dialog->SetActive(false);
  Tick();

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool inPart;  // drawn in part, not over the whole target
  };
  const std::vector<Change> changes = {
      {"board panned by a fraction of a pixel",
       [&] {
         content_->SetAnchoredPosition({3.4f, -2.6f});
       },
       true},
      {"board panned on",
       [&] {
         content_->SetAnchoredPosition({-7.5f, 4.25f});
       },
       true},
      {"board zoomed",
       [&] {
         content_->SetLocalScale({1.5f, 1.5f, 1});
       },
       true},
      {"a cell of the panned, zoomed board",
       [&] {
         item_->SetColor({0, 0.5f, 1, 0.5f});
       },
       true},
      {"board zoomed back",
       [&] {
         content_->SetLocalScale({1, 1, 1});
       },
       true},
      {"clock tick", [&] { clock->SetText("0:42"); }, true},
      {"marker over the edge of the stretched picture",
       [&] {
         marker->transform().SetAnchoredPosition({-44, -38});
       },
       true},
      {"marker inside it",
       [&] {
         marker->transform().SetAnchoredPosition({-36, -41});
       },
       true},
      {"marker over the turned sprite",
       [&] {
         marker->transform().SetAnchoredPosition({-33, 49});
       },
       true},
      {"dialog opened", [&] { dialog->SetActive(true); }, false},
      {"clock tick under the dialog", [&] { clock->SetText("0:43"); }, true},
      {"board panned under the dialog",
       [&] {
         content_->SetAnchoredPosition({5, 5});
       },
       true},
      {"dialog panel moved",
       [&] {
         panel->transform().SetAnchoredPosition({4.5f, -3});
       },
       true},
      {"dialog closed", [&] { dialog->SetActive(false); }, false},
  };
  for (const Change& change : changes) {
    TrackedFrame();
    change.apply();
    EXPECT_TRUE(TrackedFrame()) << change.what << ": the picture changed";
    const engine::PixelArea drawn = tracked_->lastDrawnArea();
    EXPECT_FALSE(drawn.empty()) << change.what;
    EXPECT_EQ(drawn.width() < kSize || drawn.height() < kSize, change.inPart) << change.what;
    auto tracked = tracked_->ReadFrame();
    auto full = FullFrame();
    ASSERT_TRUE(tracked && full);
    EXPECT_TRUE(SamePixels(*tracked, *full)) << "after the change of " << change.what;
  }
}

TEST_F(ChangeTrackingTest, OnlyWhatChangedIsDrawnAgain) {
  TrackedFrame();
  EXPECT_EQ(tracked_->lastDrawnArea(), (engine::PixelArea{0, 0, kSize, kSize}))
      << "the first frame is drawn whole";

  // The tile (30 × 20 centred 10, 10 from the panel's centre, the screen's) moves 40 to the left:
  // its old and new places are drawn, in target pixels (y down), with the label they overlap (a
  // texture drawn whole), and not much else.
  tile_->transform().SetAnchoredPosition({-30, 10});
  ASSERT_TRUE(TrackedFrame());
  const engine::PixelArea drawn = tracked_->lastDrawnArea();
  EXPECT_TRUE(drawn.Contains({55, 40, 85, 60})) << "where it was";
  EXPECT_TRUE(drawn.Contains({15, 40, 45, 60})) << "where it is";
  EXPECT_LT(drawn.width() * drawn.height(), kSize * kSize / 4);

  // Submitting the frame the target shows draws nothing; a target invalidated is drawn whole.
  tracked_->Submit();
  EXPECT_TRUE(tracked_->lastDrawnArea().empty());
  tracked_->Invalidate();
  ASSERT_TRUE(TrackedFrame());
  EXPECT_EQ(tracked_->lastDrawnArea(), (engine::PixelArea{0, 0, kSize, kSize}));
}

// A picture not drawn for a while is dropped. The frame after that is still drawn in part, and
// shows what a full drawing shows.
TEST_F(ChangeTrackingTest, AFrameAfterAPictureIsDroppedIsStillDrawnInPart) {
  TrackedFrame();  // the target shows the whole atlas over "Back", resampled to 60 × 100
  back_->SetSprite(quadrant_);
  // Frames recorded but not submitted (as a headless run records them) until that copy, no
  // longer drawn, is dropped.
  for (int frame = 0; frame < 320; ++frame) {
    counter_->SetColor({frame % 2 == 0 ? 0.0f : 1.0f, 0, 1, 1});
    tracked_->RecordCanvases();
  }
  counter_->SetColor({1, 0, 1, 1});
  ASSERT_TRUE(TrackedFrame());
  const engine::PixelArea drawn = tracked_->lastDrawnArea();
  EXPECT_TRUE(drawn.Contains({10, 10, 70, 110})) << "where Back is";
  EXPECT_LT(drawn.width(), kSize);
  auto tracked = tracked_->ReadFrame();
  auto full = FullFrame();
  ASSERT_TRUE(tracked && full);
  EXPECT_TRUE(SamePixels(*tracked, *full));
}

TEST_F(ChangeTrackingTest, ATweenIsFollowedFrameByFrame) {
  TrackedFrame();
  engine::Tweens::Scale(tile_->transform(), {2, 2, 1}, 0.1f);
  engine::Tweens::Fade(*group_, 0.2f, 0.1f);
  for (int frame = 0; frame < 6; ++frame) {  // a tenth of a second
    Tick();
    EXPECT_TRUE(TrackedFrame()) << "frame " << frame;
    auto tracked = tracked_->ReadFrame();
    auto full = FullFrame();
    ASSERT_TRUE(tracked && full);
    EXPECT_TRUE(SamePixels(*tracked, *full)) << "frame " << frame;
  }
  Tick();
  EXPECT_FALSE(TrackedFrame()) << "the tweens are over";
}

TEST_F(ChangeTrackingTest, NothingIsRecordedWhileNothingChanges) {
  TrackedFrame();
  const int before = CountingBox::renders;
  for (int frame = 0; frame < 5; ++frame) {
    Tick();  // canvases refit themselves, the scroll view updates: with the same values
    EXPECT_FALSE(TrackedFrame()) << "frame " << frame;
  }
  // Setters given the values already there change nothing either.
  tile_->transform().SetAnchoredPosition(tile_->transform().anchoredPosition());
  tile_->GetComponent<Image>()->SetColor(tile_->GetComponent<Image>()->color());
  label_->SetText(label_->text());
  group_->SetAlpha(group_->alpha());
  tile_->SetActive(true);
  EXPECT_FALSE(TrackedFrame());
  EXPECT_EQ(CountingBox::renders, before);

  // Changes that end where they began are recorded again, but the frame is not drawn again.
  counter_->SetColor({0, 0, 0, 1});
  counter_->SetColor({1, 0, 1, 1});
  EXPECT_FALSE(TrackedFrame());
  EXPECT_EQ(CountingBox::renders, before + 1);
}

}  // namespace
