/*
 * Checks how a Transform derives its rect, position and world mapping from anchors, pivot, size,
 * scale and rotation. The fixture builds a child under a parent of known size, so expected numbers
 * follow from that 200 by 100 rect. The table-driven test covers anchor layouts, and the others
 * check sizing, world corners, rotation and the inverse map.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class TransformTest : public support::EngineFixture {
 protected:
  // The base SetUp runs first, before any object is created.
  void SetUp() override {
    EngineFixture::SetUp();
    parent = GameObject::Create("Parent");
    parent->transform().SetSizeDelta({200, 100});  // rect (-100,-50) .. (100,50)
    child = &GameObject::Create("Child", parent)->transform();
  }
  GameObject* parent = nullptr;
  Transform* child = nullptr;
};

struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta;
  Rect rect;
  // Where the pivot lands in the parent's space when the anchored position is zero; the test
  // measures every other position from here.
  Vector2 localAtZeroAnchoredPosition;
};

class TransformRectTest : public TransformTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(TransformRectTest, RectAndPositionFollowAnchorsPivotAndSize) {
  const RectCase& c = GetParam();
  child->SetAnchors(c.anchorMin, c.anchorMax);
  child->SetPivot(c.pivot);
  child->SetSizeDelta(c.sizeDelta);
  EXPECT_EQ(child->rect(), c.rect);
  const Vector3 local = child->localPosition();
  EXPECT_FLOAT_EQ(local.x, c.localAtZeroAnchoredPosition.x);
  EXPECT_FLOAT_EQ(local.y, c.localAtZeroAnchoredPosition.y);

  child->SetAnchoredPosition({5, -6});
  EXPECT_FLOAT_EQ(child->localPosition().x, c.localAtZeroAnchoredPosition.x + 5);
  EXPECT_FLOAT_EQ(child->localPosition().y, c.localAtZeroAnchoredPosition.y - 6);
  child->SetLocalPosition({1, 2, 3});
  // The conversion runs backwards here: with the top-left anchor at (-100, 50), local (1, 2) gives
  // anchored (101, -48).
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, 1 - c.localAtZeroAnchoredPosition.x);
  EXPECT_FLOAT_EQ(child->anchoredPosition().y, 2 - c.localAtZeroAnchoredPosition.y);
  EXPECT_FLOAT_EQ(child->localZ(), 3);
}

// Size is the anchor span plus sizeDelta, and the pivot is the rect's origin. For StretchAllInset,
// 200 - 20 = 180 and 100 - 10 = 90, and the centred pivot puts the lower corner at (-90, -45). A
// top-left anchor lies at the parent's corner (-100, 50).
INSTANTIATE_TEST_SUITE_P(
    Anchors, TransformRectTest,
    ::testing::Values(
        RectCase{"CentredPoint", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {40, 20}, {-20, -10, 40, 20}, {0, 0}},
        RectCase{"TopLeftPoint", {0, 1}, {0, 1}, {.5f, .5f}, {40, 20}, {-20, -10, 40, 20}, {-100, 50}},
        RectCase{"TopLeftPivot", {0, 1}, {0, 1}, {0, 1}, {40, 20}, {0, -20, 40, 20}, {-100, 50}},
        RectCase{"StretchAll", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -50, 200, 100}, {0, 0}},
        RectCase{"StretchAllInset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {-90, -45, 180, 90}, {0, 0}},
        RectCase{"StretchWidthBottom", {0, 0}, {1, 0}, {.5f, 0}, {0, 30}, {-100, 0, 200, 30}, {0, -50}},
        RectCase{"StretchWithCornerPivot", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 200, 100}, {-100, -50}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(TransformTest, SetSizeWithCurrentAnchorsGivesTheAskedSize) {
  child->SetAnchors({0, 0}, {1, 1});
  // The first argument is the axis, 0 for width and 1 for height. As the anchors span the whole
  // parent, a width of 50 needs a sizeDelta of 50 - 200 = -150.
  child->SetSizeWithCurrentAnchors(0, 50);
  child->SetSizeWithCurrentAnchors(1, 120);
  EXPECT_FLOAT_EQ(child->rect().width, 50);
  EXPECT_FLOAT_EQ(child->rect().height, 120);
}

TEST_F(TransformTest, WorldCornersApplyEveryAncestorsScaleAndPosition) {
  parent->transform().SetAnchoredPosition({1000, 500});
  parent->transform().SetLocalScale({2, 2, 1});
  child->SetSizeDelta({10, 20});
  child->SetAnchoredPosition({10, 0});
  child->SetLocalScale({1, 3, 1});
  Vector2 corners[4];
  // Corners come out as bottom-left, top-left, top-right, bottom-right, the order used in the
  // expected list.
  child->GetWorldCorners(corners);
  // Child corners in its own space: x -5..5, y -10..10; scaled (1,3) and moved by 10 in the
  // parent: x 5..15, y -30..30; the parent doubles that and moves it to (1000, 500).
  const Vector2 expected[4] = {{1010, 440}, {1010, 560}, {1030, 560}, {1030, 440}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << i;
  }
}

TEST_F(TransformTest, RotationTurnsCornersCounterClockwise) {
  child->SetSizeDelta({10, 20});
  // The angle is in degrees; a quarter turn maps (x, y) to (-y, x).
  child->SetLocalRotation(90);
  Vector2 corners[4];
  child->GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 10, 1e-4);  // bottom-left (-5,-10) turns to (10,-5)
  EXPECT_NEAR(corners[0].y, -5, 1e-4);
}

TEST_F(TransformTest, InverseUndoesTheMap) {
  parent->transform().SetAnchoredPosition({30, -40});
  // Uneven parent scale combined with the child's rotation skews the map, so the inverse cannot be
  // had by just negating the angle and inverting the scales.
  parent->transform().SetLocalScale({2, 0.5f, 1});
  child->SetLocalRotation(30);
  child->SetAnchoredPosition({3, 4});
  const Affine2 m = child->LocalToWorld();
  const Vector2 back = m.Inverse().Apply(m.Apply({7, -9}));
  EXPECT_NEAR(back.x, 7, 1e-4);
  EXPECT_NEAR(back.y, -9, 1e-4);
}

}  // namespace
}  // namespace engine
