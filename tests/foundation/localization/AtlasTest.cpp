/*
 * Checks how an atlas built from parallel lists of sprites and names answers lookups by name, with
 * LogCapture collecting the errors logged along the way.
 */
#include "foundation/localization/Atlas.h"

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

// A different x tells sprites of one name apart where a test compares rect.x instead of pointers.
engine::SpritePtr Sprite(const std::string& name, float x) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  sprite->rect.x = x;
  return sprite;
}

TEST(AtlasTest, FirstSpriteOfANameWinsAndMissingSpritesAreLoggedOnce) {
  engine::LogCapture log;
  const auto first = Sprite("a", 1);
  const auto second = Sprite("a", 2);
  const auto other = Sprite("b", 3);
  // Names pair with sprites by index, so "hole" gets the null and "a" is listed for both first and
  // second.
  Atlas atlas({first, nullptr, second, other}, {"a", "hole", "a", "b"});
  EXPECT_EQ(atlas.GetSprite("a"), first);
  EXPECT_EQ(atlas.GetSprite("b"), other);
  EXPECT_EQ(atlas.GetSprite("hole"), nullptr);
  EXPECT_EQ(atlas.GetSprite("missing"), nullptr);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"null sprite for hole"});  // the map is built once
}

TEST(AtlasTest, NamesAndSpritesOfDifferentLengthsUseThePairsThatExist) {
  engine::LogCapture log;
  Atlas atlas({Sprite("a", 1), Sprite("b", 2)}, {"a"});
  EXPECT_NE(atlas.GetSprite("a"), nullptr);
  EXPECT_EQ(atlas.GetSprite("b"), nullptr);
  // Two lookups leave exactly one error for the unequal lengths; its wording is left open.
  EXPECT_EQ(log.Errors().size(), 1u);
  Atlas empty;
  EXPECT_EQ(empty.GetSprite("a"), nullptr);
}

TEST(AtlasTest, FromAPackedAtlasKeepsItsOrder) {
  auto packed = std::make_shared<engine::SpriteAtlas>("UI");
  packed->Add(*Sprite("x", 1));
  packed->Add(*Sprite("x", 2));
  packed->Add(*Sprite("y", 3));
  auto atlas = Atlas::FromSpriteAtlas(packed);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->SpriteNames, (std::vector<std::string>{"x", "x", "y"}));
  // The packed atlas holds "x" twice, and the one added first is found.
  EXPECT_EQ(atlas->GetSprite("x")->rect.x, 1);
  EXPECT_EQ(atlas->GetSprite("y")->rect.x, 3);
  EXPECT_EQ(Atlas::FromSpriteAtlas(nullptr), nullptr);
}

}  // namespace
