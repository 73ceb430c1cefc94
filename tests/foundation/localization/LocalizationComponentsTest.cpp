/*
 * Checks the two localization components on game objects: TextHelper fills the Text widget on its
 * own object from a key, and ShowByLang switches objects on or off by the current language. The
 * tests build a detached object tree, set the component fields and instantiate a copy, whose state
 * is then examined. The language and the texts therefore have to be in place before Instantiate.
 * The last test reads the same components from a JSON template instead of adding them in code.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LocalizationComponents.h"
#include "foundation/localization/ShowByLang.h"
#include "foundation/localization/TextHelper.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace PelPlugin::Localization {
namespace {

using engine::GameObject;

class LocalizationComponentsTest : public l10n_test::LocalizationFixture {
 protected:
  void SetUp() override {
    LocalizationFixture::SetUp();
    // Templates name components by type, so "Text", "TextHelper" and "ShowByLang" have to be
    // registered before a template is loaded.
    engine::ComponentRegistry::RegisterEngineTypes();
    RegisterLocalizationComponents();
    // The mark in the text shows whether a component went through the full lookup, which turns
    // "$$$" into a line break, or merely copied the stored string.
    ASSERT_TRUE(LocalizedDict::Ins().LoadText(R"({"UI_SETTING_SOUND": "Sound$$$on"})", "test"));
  }
};

TEST_F(LocalizationComponentsTest, TextHelperFillsItsWidgetWhenItWakes) {
  struct Case {
    const char* key;
    bool hasText;
    const char* expected;  // the widget's text afterwards
  };
  const Case cases[] = {
      {"UI_SETTING_SOUND", true, "Sound\r\non"},
      {"UI_MISSING", true, "UI_MISSING"},  // a missing key shows the key
      {"", true, "authored"},              // no key: the authored text stays
      {"UI_SETTING_SOUND", false, ""},     // no widget: nothing to do
  };
  for (const Case& c : cases) {
    auto authored = GameObject::CreateDetached("Label");
    if (c.hasText) authored->AddComponent<engine::Text>()->SetText("authored");
    authored->AddComponent<PelLocalization::TextHelper>()->Key = c.key;
    // The widget is filled on the copy, so Key has to be set on the authored object before this
    // call.
    GameObject* shown = GameObject::Instantiate(*authored);
    auto* text = shown->GetComponent<engine::Text>();
    EXPECT_EQ(text != nullptr ? text->text() : "", c.expected) << c.key;
  }
}

// An object is visible when "the current language is in langs" equals show. With {zh, zht}, show
// false and kr, both sides are false, so it is visible. An empty list contains no language, so it
// shows the object only when show is false.
TEST_F(LocalizationComponentsTest, ShowByLangSetsVisibilityByLanguage) {
  struct Case {
    std::vector<LanguageEnum> langs;
    bool show;
    LanguageEnum current;
    bool visible;
  };
  const Case cases[] = {
      {{LanguageEnum::zh, LanguageEnum::zht}, true, LanguageEnum::zht, true},
      {{LanguageEnum::zh, LanguageEnum::zht}, true, LanguageEnum::en, false},
      {{LanguageEnum::zh, LanguageEnum::zht}, false, LanguageEnum::zh, false},
      {{LanguageEnum::zh, LanguageEnum::zht}, false, LanguageEnum::kr, true},
      {{}, true, LanguageEnum::jp, false},
      {{}, false, LanguageEnum::jp, true},
  };
  for (const Case& c : cases) {
    Localization::SetLanguage(c.current);
    // Without targets the component switches its own object; with targets it switches those and
    // leaves its own object active.
    for (bool withTargets : {false, true}) {
      auto authored = GameObject::CreateDetached("Root");
      GameObject* a = GameObject::Create("A", authored.get());
      GameObject* b = GameObject::Create("B", authored.get());
      auto* byLang = authored->AddComponent<ShowByLang>();
      byLang->langs = c.langs;
      byLang->show = c.show;
      // These pointers name the authored children. In the copy they must lead to the copy's own
      // children, which is why both sets are checked below.
      if (withTargets) byLang->Targets = {a, b};
      GameObject* shown = GameObject::Instantiate(*authored);
      const std::string what = LanguageName(c.current) + (withTargets ? " targets" : " self");
      if (withTargets) {
        EXPECT_TRUE(shown->activeSelf()) << what;
        EXPECT_EQ(shown->child(0)->activeSelf(), c.visible) << what;
        EXPECT_EQ(shown->child(1)->activeSelf(), c.visible) << what;
        EXPECT_TRUE(a->activeSelf()) << what;  // the template's own children are untouched
      } else {
        EXPECT_EQ(shown->activeSelf(), c.visible) << what;
      }
    }
  }
}

TEST_F(LocalizationComponentsTest, TemplatesNameBothComponents) {
  Localization::SetLanguage(LanguageEnum::en);
  // The unreadable entry "nonsense" costs one error, but the rest of the list still counts: en is
  // listed and show is false, so the targets are hidden. Targets are paths below the panel, such
  // as "Box/Inner".
  Write("UI/Panel.json", R"({"name": "Panel", "components": [
      {"type": "ShowByLang", "langs": ["jp", "en", "nonsense"], "show": false, "Targets": ["Flag", "Box/Inner"]}],
    "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "x"},
                                       {"type": "TextHelper", "Key": "UI_SETTING_SOUND", "OriginStringValue": "x"}]},
      {"name": "Flag"},
      {"name": "Box", "children": [{"name": "Inner"}]}]})");
  std::shared_ptr<GameObject> authored =
      engine::TemplateLoader::LoadFile(content_ / "UI/Panel.json", "UI/Panel");
  ASSERT_NE(authored, nullptr);
  EXPECT_EQ(log_->Errors().size(), 1u);  // the language that is none
  GameObject* shown = GameObject::Instantiate(*authored);
  EXPECT_EQ(shown->Find("Title")->GetComponent<engine::Text>()->text(), "Sound\r\non");
  EXPECT_EQ(shown->Find("Title")->GetComponent<PelLocalization::TextHelper>()->OriginStringValue, "x");
  EXPECT_FALSE(shown->Find("Flag")->activeSelf());
  EXPECT_FALSE(shown->Find("Box/Inner")->activeSelf());
  // Only the named object is switched off; its parent Box stays active.
  EXPECT_TRUE(shown->Find("Box")->activeSelf());
  // Instantiating must leave the loaded template as it was, so that later copies start from the
  // authored state.
  EXPECT_TRUE(authored->Find("Flag")->activeSelf());
}

}  // namespace
}  // namespace PelPlugin::Localization
