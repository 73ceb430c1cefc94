/*
 * Exercises lookup by name in a sprite atlas, then checks that an Image component's sprite and
 * colour carry over when its object is instantiated from a detached template.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

TEST(SpriteAtlasTest, FindsSpritesByNameFirstOneWins) {
  SpriteAtlas atlas("UI");
  atlas.Add({"flag", "ui.png", {0, 0, 16, 16}});
  atlas.Add({"mine", "ui.png", {16, 0, 16, 16}});
  atlas.Add({"flag", "ui.png", {32, 0, 16, 16}});
  ASSERT_NE(atlas.GetSprite("flag"), nullptr);
  EXPECT_EQ(atlas.GetSprite("flag")->rect.x, 0);
  EXPECT_EQ(atlas.GetSprite("mine")->rect.x, 16);
  EXPECT_EQ(atlas.GetSprite("none"), nullptr);
  // The duplicate "flag" is still stored and counted: three adds give 3, though a lookup by name
  // reaches the first one, at x 0.
  EXPECT_EQ(atlas.spriteCount(), 3u);
}

class ImageTest : public support::EngineFixture {};

TEST_F(ImageTest, CopiesKeepSpriteAndColour) {
  SpriteAtlas atlas("UI");
  atlas.Add({"flag", "ui.png", {0, 0, 16, 16}});
  std::shared_ptr<GameObject> templ = GameObject::CreateDetached("Cell");
  auto* image = templ->AddComponent<Image>();
  EXPECT_EQ(image->spriteName(), "");
  image->SetSprite(atlas.GetSprite("flag"));
  image->SetColor({1, 0, 0, 0.5f});
  GameObject* copy = GameObject::Instantiate(*templ);
  auto* copied = copy->GetComponent<Image>();
  // Stops the test here if the component was not copied, since the next lines dereference the
  // pointer.
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->spriteName(), "flag");
  EXPECT_EQ(copied->color(), (Color{1, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace engine
