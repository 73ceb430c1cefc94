// Canvases: draw order, screen mapping with the scaler, CanvasGroup gating, raycasts of transformed
// graphics, nine-slice geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::CanvasScaler;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::Screen;
using engine::Vector2;

// Gives the tests a fresh engine and screen, and reads the draw order back as object names, so
// that expectations can be written as plain lists of strings.
class CanvasTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Screen state is static and not tied to a test's objects, so it is reset on both sides of a
    // test. Otherwise the size set by one test would carry over into the next.
    Screen::Reset();
  }
  void TearDown() override {
    Screen::Reset();
    EngineFixture::TearDown();
  }

  // Returns the object rather than the image, so that callers can parent further objects to it or
  // add a Canvas. A null parent makes it a root.
  static GameObject* ImageAt(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<Image>();
    return o;
  }
  static std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    for (engine::Graphic* g : Canvas::GraphicsInDrawOrder()) names.push_back(g->gameObject().name());
    return names;
  }
};

TEST_F(CanvasTest, DrawOrderFollowsLayersOrdersOverridesAndSiblings) {
  struct CanvasSpec {
    const char* name;
    int layer, order;
  };
  struct Case {
    const char* what;
    std::vector<CanvasSpec> roots;  // each root holds one image named after it, plus a child image
    std::vector<std::string> expected;
  };
  // In the second case A has the higher layer but the lower order (1, -10) against B's (0, 10). B
  // still draws first, because orders are compared only between canvases of the same layer.
  const std::vector<Case> cases = {
      {"orders", {{"A", 0, 5}, {"B", 0, 1}}, {"B", "B.child", "A", "A.child"}},
      {"layers before orders", {{"A", 1, -10}, {"B", 0, 10}}, {"B", "B.child", "A", "A.child"}},
      {"ties keep hierarchy order", {{"A", 0, 0}, {"B", 0, 0}}, {"A", "A.child", "B", "B.child"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one test body, so the objects of the previous case have to go first.
    // Otherwise they would show up in this case's draw order as well.
    ResetEngine();
    for (const CanvasSpec& spec : c.roots) {
      GameObject* root = ImageAt(spec.name, nullptr);
      // The canvas sits on the same object as the root's image, so that image belongs to the
      // canvas too and draws before the child's.
      auto* canvas = root->AddComponent<Canvas>();
      canvas->SetSortingLayer(spec.layer);
      canvas->SetSortingOrder(spec.order);
      ImageAt(std::string(spec.name) + ".child", root);
    }
    EXPECT_EQ(DrawOrder(), c.expected);
  }
}

TEST_F(CanvasTest, NestedCanvasDrawsInlineUnlessItOverridesSorting) {
  GameObject* back = GameObject::Create("Back");
  back->AddComponent<Canvas>()->SetSortingOrder(0);
  ImageAt("first", back);
  GameObject* nested = ImageAt("nested", back);
  auto* nestedCanvas = nested->AddComponent<Canvas>();
  // 10 is above the 5 of Front, so the nested canvas changes places with Front as soon as its own
  // order counts.
  nestedCanvas->SetSortingOrder(10);
  ImageAt("nested.child", nested);
  ImageAt("last", back);
  GameObject* front = GameObject::Create("Front");
  front->AddComponent<Canvas>()->SetSortingOrder(5);
  ImageAt("front", front);

  // Without overriding, the nested canvas is part of its parent, whatever its own order says.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"first", "nested", "nested.child", "last", "front"}));
  // Overriding takes the nested canvas and its child out of Back's run. The orders are then 0, 5
  // and 10, which puts both after Front.
  nestedCanvas->SetOverrideSorting(true);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"first", "last", "front", "nested", "nested.child"}));
  // Moving a sibling moves it in the order; inactive objects and disabled canvases draw nothing.
  back->Find("last")->SetAsFirstSibling();
  back->Find("first")->SetActive(false);
  front->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"last", "nested", "nested.child"}));
}

TEST_F(CanvasTest, ScalerFitsTheDesignSizeToTheScreen) {
  struct Case {
    int w, h;
    CanvasScaler::Mode mode;
    float match;
    float factor;
  };
  // No design size is set here, so the factors rest on the scaler's default of 1080 × 1920. Expand
  // takes the smaller of the two ratios: 1920 × 1080 gives 1.78 and 0.5625, hence 0.5625. A match
  // of 0.5 takes the geometric mean: 2160 × 1920 gives ratios 2 and 1, hence the square root of 2
  // and not 1.5.
  const Case cases[] = {
      {1080, 1920, CanvasScaler::Mode::Expand, 0, 1.0f},
      {540, 960, CanvasScaler::Mode::Expand, 0, 0.5f},
      {1080, 2400, CanvasScaler::Mode::Expand, 0, 1.0f},            // taller phone keeps the design width
      {1920, 1080, CanvasScaler::Mode::Expand, 0, 1080.0f / 1920},  // landscape keeps the design height
      {1080, 2400, CanvasScaler::Mode::MatchWidthOrHeight, 1, 2400.0f / 1920},
      {2160, 1920, CanvasScaler::Mode::MatchWidthOrHeight, 0.5f, 1.41421356f},
  };
  GameObject* root = GameObject::Create("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    scaler->SetMode(c.mode);
    scaler->SetMatchWidthOrHeight(c.match);
    // Applied by hand after the screen size, mode and match are all set, because the same scaler
    // serves every case and no frame runs in between.
    scaler->Apply();
    EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4);
    // The canvas covers the screen, centred: its corners map onto the screen's.
    const Rect r = root->transform().rect();
    EXPECT_NEAR(r.width * c.factor, c.w, 0.01);
    EXPECT_NEAR(r.height * c.factor, c.h, 0.01);
    const Vector2 lowerLeft = canvas->WorldToScreen({r.x, r.y});
    const Vector2 upperRight = canvas->WorldToScreen({r.x + r.width, r.y + r.height});
    EXPECT_NEAR(lowerLeft.x, 0, 0.01);
    EXPECT_NEAR(lowerLeft.y, 0, 0.01);
    EXPECT_NEAR(upperRight.x, c.w, 0.01);
    EXPECT_NEAR(upperRight.y, c.h, 0.01);
    const Vector2 back = canvas->ScreenToWorld({100, 200});
    EXPECT_NEAR(canvas->WorldToScreen(back).x, 100, 0.01);
  }
}

// The groups form a chain from the canvas (outer) through the panel (inner) to the image. Alphas
// multiply along it, while a single group that says no is enough to switch off raycasts or
// interaction.
TEST_F(CanvasTest, GroupsMultiplyAlphaAndGateRaycastsAndInteraction) {
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  auto* outer = root->AddComponent<CanvasGroup>();
  GameObject* panel = GameObject::Create("Panel", root);
  auto* inner = panel->AddComponent<CanvasGroup>();
  auto* image = ImageAt("Image", panel)->GetComponent<Image>();

  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.4f);
  EXPECT_FLOAT_EQ(image->inheritedAlpha(), 0.2f);
  std::vector<Canvas::DrawItem> items;
  Canvas::CollectDrawList(items);
  // The image is the one graphic in the scene. The check is an ASSERT because items[0] is read
  // right after it.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].alpha, 0.2f);

  // Cuts the chain at the inner group, so its own 0.4 is left and the outer 0.5 no longer counts.
  inner->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(image->inheritedAlpha(), 0.4f);
  inner->SetIgnoreParentGroups(false);
  inner->SetEnabled(false);  // a disabled group counts for nothing
  EXPECT_FLOAT_EQ(image->inheritedAlpha(), 0.5f);
  inner->SetEnabled(true);

  EXPECT_TRUE(image->groupsBlockRaycasts());
  outer->SetBlocksRaycasts(false);
  EXPECT_FALSE(image->groupsBlockRaycasts());
  // The vector still holds the earlier list, so the call has to replace it. If it appended,
  // items[0] would be the entry from before the outer group stopped blocking.
  Canvas::CollectDrawList(items);
  EXPECT_FALSE(items[0].blocksRaycasts);
  // Blocking raycasts and being interactable are separate flags: the outer group has given up the
  // first and still allows the second.
  EXPECT_TRUE(CanvasGroup::InteractableAt(image->gameObject()));
  inner->SetInteractable(false);
  EXPECT_FALSE(CanvasGroup::InteractableAt(image->gameObject()));

  outer->SetAlpha(7);
  EXPECT_FLOAT_EQ(outer->alpha(), 1);
  // NaN compares false with both limits, so a plain clamp could let it through and spoil each
  // product further down. It has to end up as 0.
  outer->SetAlpha(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(outer->alpha(), 0);
}

TEST_F(CanvasTest, RaycastFollowsScaleAndRotation) {
  Screen::SetSize(1000, 1000);
  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>()->SetScaleFactor(2);  // world (0, 0) is screen (500, 500)
  GameObject* o = ImageAt("Target", root);
  o->transform().SetSizeDelta({100, 20});
  const Image* image = o->GetComponent<Image>();

  struct Probe {
    Vector2 screen;
    bool hit;
  };
  // The probes sit a few pixels inside or outside an edge, such as x 595 and 605 around the edge
  // at 600, so a wrong scale or origin shows up at once.
  const auto check = [&](const char* what, const std::vector<Probe>& probes) {
    SCOPED_TRACE(what);
    for (const Probe& p : probes)
      EXPECT_EQ(image->Raycast(p.screen), p.hit) << p.screen.x << "," << p.screen.y;
  };
  // 100 × 20 units at scale factor 2: x 400..600, y 480..520.
  check("plain", {{{500, 500}, true}, {{595, 515}, true}, {{605, 500}, false}, {{500, 525}, false}});
  o->transform().SetLocalScale({0.5f, 2, 1});  // 50 × 40 units: x 450..550, y 460..540
  // (545, 535) lies above the unscaled top edge at 520, and (560, 500) lay inside before. Both
  // results therefore depend on the object's own scale being applied.
  check("scaled", {{{545, 535}, true}, {{560, 500}, false}, {{500, 455}, false}});
  o->transform().SetLocalScale({1, 1, 1});
  o->transform().SetLocalRotation(90);  // now 20 wide, 100 high: x 480..520, y 400..600
  check("rotated", {{{500, 590}, true}, {{590, 500}, false}, {{515, 410}, true}});
  // A zero scale has no inverse, so a screen point cannot be taken back into local space. Even the
  // object's centre has to miss.
  o->transform().SetLocalScale({0, 0, 1});
  check("scaled to nothing", {{{500, 500}, false}});
}

TEST_F(CanvasTest, NineSliceKeepsBordersAndShrinksThemWhenTooSmall) {
  engine::Sprite sprite;
  // The sprite does not start at the texture's origin, so the expected texels also show that its
  // offset is added.
  sprite.rect = {100, 200, 64, 32};
  sprite.border[0] = 10, sprite.border[1] = 6, sprite.border[2] = 12, sprite.border[3] = 4;  // l t r b
  Image::SliceQuad quads[9];

  ASSERT_EQ(Image::SliceQuads(sprite, {0, 0, 200, 100}, true, quads), 9);
  // Bottom-left corner: the border's size in units, the sprite's bottom-left texels.
  EXPECT_EQ(quads[0].local, (Rect{0, 0, 10, 4}));
  // Texel rows count down from the top while local y counts up. The bottom border of 4 therefore
  // starts at 200 + 32 - 4 = 228.
  EXPECT_EQ(quads[0].texel, (Rect{100, 228, 10, 4}));
  // Centre: stretched both ways, from the sprite's middle texels.
  EXPECT_EQ(quads[4].local, (Rect{10, 4, 178, 90}));
  // The borders are taken off both ways: 200 - 10 - 12 = 178 by 100 - 6 - 4 = 90 units, and 64 -
  // 22 = 42 by 32 - 10 = 22 texels.
  EXPECT_EQ(quads[4].texel, (Rect{110, 206, 42, 22}));
  // Top-right corner.
  EXPECT_EQ(quads[8].local, (Rect{188, 94, 12, 6}));
  EXPECT_EQ(quads[8].texel, (Rect{152, 200, 12, 6}));

  // Without the centre the same geometry gives one quad fewer, and the return value is the number
  // of quads to read.
  EXPECT_EQ(Image::SliceQuads(sprite, {0, 0, 200, 100}, false, quads), 8);
  // Narrower than both side borders: they shrink in proportion and the middle column vanishes.
  const int n = Image::SliceQuads(sprite, {0, 0, 11, 100}, true, quads);
  // The side borders need 10 + 12 = 22 units and get 11, so they are halved to 5 and 6. The empty
  // middle column is left out of all three rows, 9 - 3 = 6, which makes quads[1] the bottom-right
  // corner.
  EXPECT_EQ(n, 6);
  EXPECT_FLOAT_EQ(quads[0].local.width, 5);
  EXPECT_FLOAT_EQ(quads[1].local.x, 5);
  EXPECT_FLOAT_EQ(quads[1].local.width, 6);
}

}  // namespace
