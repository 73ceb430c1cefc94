/*
 * Checks that JSON templates turn into trees of game objects with their component fields and
 * references, and that malformed text gives null and a logged error. Pointer, a component made for
 * these tests, is registered before each test so that templates can name it; it exercises
 * references both on loading and on copying. The last tests turn to sprites, missing resources and
 * the parsing of atlas descriptions. Errors are read through a LogCapture, which has to exist
 * before the call that logs them.
 */
#include "engine/assets/TemplateLoader.h"

#include <gtest/gtest.h>

#include "engine/assets/AtlasLoader.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// A component that points at another object of its template.
class Pointer : public ComponentOf<Pointer> {
 public:
  Ref<GameObject> target;
  int value = 0;

 protected:
  // The body follows further down, once CloneRemap.h is included. The unnamed namespace reopened
  // there is the same one within this source file, so the definition matches this declaration.
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace
}  // namespace engine

#include "engine/core/CloneRemap.h"

namespace engine {
namespace {

void Pointer::RemapReferences(const CloneMap& map) {
  // Replaces the target with its counterpart from the map, so that a copied panel refers to its
  // own label and not to the template's.
  target = Remap(target, map);
}

class TemplateLoaderTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The string is what a template writes as "type". SetUp runs before each test, so the same
    // name is registered repeatedly in one process.
    ComponentRegistry::Register<Pointer>("Pointer", [](Pointer& p, TemplateFields& f) {
      p.value = f.Int("value", 0);
      // The object is handed over through a callback, which holds the component by reference; the
      // component must therefore still be at the same address when the callback runs.
      f.Reference("target", [&p](GameObject* o) { p.target = o; });
    });
  }
};

// Pointer stands before "children", so its target names an object that appears only later in the
// text. The path starts below the panel and leaves out the panel's own name. Body is inactive, so
// looking up "Body/Label" must also work through an inactive parent.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "components": [{"type": "RectTransform", "size": [300, 200], "pivot": [0, 1], "position": [5, -6]},
                 {"type": "Pointer", "value": 7, "target": "Body/Label"}],
  "children": [
    {"name": "Body", "active": false,
     "components": [{"type": "GridLayoutGroup", "cellSize": [40, 50]}],
     "children": [{"name": "Label", "components": [{"type": "Image", "color": "#ff000080"}]}]}
  ]
})";

TEST_F(TemplateLoaderTest, BuildsTheTreeWithItsFieldsAndReferences) {
  std::shared_ptr<GameObject> panel = TemplateLoader::LoadText(kPanel, "Test/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name(), "Panel");
  EXPECT_EQ(panel->scene(), nullptr);  // a template belongs to no scene
  EXPECT_EQ(panel->transform().sizeDelta(), (Vector2{300, 200}));
  EXPECT_EQ(panel->transform().pivot(), (Vector2{0, 1}));
  EXPECT_EQ(panel->transform().anchoredPosition(), (Vector2{5, -6}));
  GameObject* body = panel->Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->activeSelf());
  EXPECT_EQ(body->GetComponent<GridLayoutGroup>()->cellSize(), (Vector2{40, 50}));
  Image* label = panel->Find("Body/Label")->GetComponent<Image>();
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->color().r, 1.0f);
  // The last two digits of "#ff000080" are the alpha: hexadecimal 80 is 128, and 128 / 255 is
  // about 0.50196. The tolerance is tight enough to tell that from 0.5.
  EXPECT_NEAR(label->color().a, 128 / 255.0f, 1e-6);
  Pointer* pointer = panel->GetComponent<Pointer>();
  EXPECT_EQ(pointer->value, 7);
  EXPECT_EQ(pointer->target.get(), panel->Find("Body/Label"));

  // A copy points into itself, not into the template.
  GameObject* copy = GameObject::Instantiate(*panel);
  EXPECT_EQ(copy->GetComponent<Pointer>()->target.get(), copy->Find("Body/Label"));
  EXPECT_EQ(copy->GetComponent<Pointer>()->value, 7);
}

TEST_F(TemplateLoaderTest, BrokenTemplatesFailWithAClearError) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each broken text is paired with a fragment its last error must contain; "Test/Bad" only asks
  // that the message name the template. A fault in a single component or child is enough to fail
  // the whole template.
  const Case cases[] = {
      {"{\"name\": ", "Test/Bad"},
      {"[1, 2]", "no JSON object"},
      {R"({"components": [{"type": "NoSuchThing"}]})", "unknown component type \"NoSuchThing\""},
      {R"({"components": [{"type": "RectTransform", "size": 5}]})", "Test/Bad"},
      {R"({"children": [7]})", "must be a JSON object"},
      {R"({"children": {"a": 1}})", "\"children\" of Test/Bad must be an array"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so an error from an earlier text cannot satisfy a later one.
    LogCapture log;
    EXPECT_EQ(TemplateLoader::LoadText(c.json, "Test/Bad"), nullptr) << c.json;
    // Stops the test here when nothing was logged, as back() on an empty list is undefined.
    ASSERT_FALSE(log.Errors().empty()) << c.json;
    EXPECT_NE(log.Errors().back().find(c.error), std::string::npos) << log.Errors().back();
  }
}

TEST_F(TemplateLoaderTest, ReferenceToAMissingObjectIsLoggedAndLeftEmpty) {
  LogCapture log;
  auto root =
      TemplateLoader::LoadText(R"({"components": [{"type": "Pointer", "target": "Nowhere"}]})", "Test/Ref");
  // Unlike the broken templates above, an unresolved reference does not fail the load: the tree is
  // returned, with the target empty and exactly one error naming the path.
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->GetComponent<Pointer>()->target);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("\"Nowhere\""), std::string::npos);
}

TEST_F(TemplateLoaderTest, ResourcesReadTemplatesAndAtlasesFromTheContentDirectory) {
  TemplateLoader::Install();
  // The part before the slash is the atlas and the rest the sprite, so spriteName() below gives
  // just "f_block".
  const char* json = R"({"components": [{"type": "Image", "sprite": "UI/f_block"}]})";
  std::shared_ptr<GameObject> root = TemplateLoader::LoadText(json, "Test/Sprite");
  ASSERT_NE(root, nullptr);
  Image* image = root->GetComponent<Image>();
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->spriteName(), "f_block");
  EXPECT_GT(image->sprite()->rect.width, 0);

  LogCapture log;
  EXPECT_EQ(Resources::LoadTemplate("Widget/Missing"), nullptr);
  // Checked before the sprite lookups, so the error can only come from the missing template.
  EXPECT_FALSE(log.Errors().empty());
  // Two different misses: an unknown sprite in an atlas that exists, then an atlas that does not
  // exist.
  EXPECT_EQ(AtlasLoader::FindSprite("UI/no_such_sprite"), nullptr);
  EXPECT_EQ(AtlasLoader::FindSprite("NoAtlas/x"), nullptr);
}

TEST_F(TemplateLoaderTest, AtlasParseRejectsMalformedDescriptions) {
  LogCapture log;
  // One sprite without its rectangle is enough to reject the whole atlas.
  EXPECT_EQ(AtlasLoader::Parse(R"({"texture": "a.png", "sprites": [{"name": "x"}]})", "A", "."), nullptr);
  EXPECT_EQ(AtlasLoader::Parse("{", "A", "."), nullptr);
  // The second "x" is all nines, so a later entry replacing the first would show up as a rectangle
  // of 9, 9, 9, 9. The last argument is the directory put before the texture's name, giving
  // "dir/a.png".
  auto atlas = AtlasLoader::Parse(
      R"({"texture": "a.png", "sprites": [{"name": "x", "x": 1, "y": 2, "w": 3, "h": 4, "border": [1, 2, 3, 4]},
                                          {"name": "x", "x": 9, "y": 9, "w": 9, "h": 9}]})",
      "A", "dir");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetSprite("x")->rect, (Rect{1, 2, 3, 4}));  // the first of a name wins
  EXPECT_EQ(atlas->GetSprite("x")->texture, "dir/a.png");
  EXPECT_EQ(atlas->GetSprite("x")->border[3], 4);
}

}  // namespace
}  // namespace engine
