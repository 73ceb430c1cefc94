// Every label of every screen template names a text that each of the five languages has.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/BoardComponents.h"
#include "client/ClientComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "foundation/localization/LString.h"
#include "foundation/localization/LanguageEnum.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizedDict.h"
#include "foundation/localization/TextHelper.h"
#include "screens/ScreenComponents.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace bombclear {
namespace {

using PelPlugin::Localization::LanguageEnum;
using PelPlugin::Localization::Localization;

// Wakes every object of the tree, hidden pages and list items too, and collects its labels.
void CollectHelpers(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
  // Goes from the parent down, so the ancestors of an object are already active when its own turn
  // comes. An object still hidden by its parent would not wake, and its label would be read before
  // its text is set.
  object.SetActive(true);
  if (object.GetComponent<PelLocalization::TextHelper>() != nullptr) out.push_back(&object);
  for (const auto& child : object.children()) CollectHelpers(*child, out);
}

// Gives each run its own preferences file and the component types that the screen templates name.
// The dictionary and the language are shared by the whole process, so TearDown resets both for the
// tests that follow.
class TemplateTextsTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::Open(dataDir / "prefs.db");
    engine::ComponentRegistry::RegisterEngineTypes();
    RegisterBoardComponents();
    RegisterScreenComponents();
    PelPlugin::RegisterClientComponents();
    engine::TemplateLoader::Install();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    LocalizedDict::Ins().UnLoad();
    Localization::SetLanguage(LanguageEnum::unkonwn);
    // The store is closed here because dataDir, the directory that holds its file, is destroyed
    // only with the fixture object, after TearDown.
    engine::PlayerPrefs::Close();
  }
  support::TempDir dataDir{"bombclear-texts"};
};

// Loads the texts anew for each language, then instantiates each template and compares the text on
// its labels with their keys.
TEST_F(TemplateTextsTest, EveryLabelShowsItsTextInEveryLanguage) {
  const std::filesystem::path ui = engine::Resources::ContentDirectory() / "UI";
  int labels = 0;
  for (LanguageEnum language :
       {LanguageEnum::zh, LanguageEnum::zht, LanguageEnum::en, LanguageEnum::jp, LanguageEnum::kr}) {
    // Drops the previous language first, so that a text missing in this one cannot be found among
    // the texts left from the last pass.
    LocalizedDict::Ins().UnLoad();
    Localization::Init(language);
    ASSERT_TRUE(LString::Load_ScriptText());
    ASSERT_TRUE(LString::Load_UIPrefabText());
    ASSERT_TRUE(LString::Load_VeskText());  // the start-up loads it too, for the client's dialogs
    for (const auto& file : std::filesystem::directory_iterator(ui)) {
      // The resource name is the file name without its extension: a file Foo.json in the directory
      // would be loaded as UI/Foo.
      const std::string name = "UI/" + file.path().stem().string();
      SCOPED_TRACE(PelPlugin::Localization::LanguageName(language) + " " + name);
      engine::LogCapture log;
      const engine::GameObject* source = engine::Resources::LoadTemplate(name);
      // The message is evaluated only when the assertion fails, so front() is not called on an
      // empty list after a successful load.
      ASSERT_NE(source, nullptr) << log.Errors().front();
      engine::GameObject* screen =
          engine::GameObject::Instantiate(*source, engine::GameObject::Create("Root"));
      std::vector<engine::GameObject*> helpers;
      CollectHelpers(*screen, helpers);
      for (engine::GameObject* object : helpers) {
        const std::string& key = object->GetComponent<PelLocalization::TextHelper>()->Key;
        const std::string& shown = object->GetComponent<engine::Text>()->text();
        EXPECT_FALSE(shown.empty()) << key;
        EXPECT_NE(shown, key) << "the key is shown as its own text";
        ++labels;
      }
      // Comparing with an empty list, instead of checking its size, prints the logged errors on
      // failure.
      EXPECT_EQ(log.Errors(), std::vector<std::string>{});
      engine::GameObject::DestroyImmediate(screen);
    }
  }
  // The count runs over all five languages, so the bound of 100 means more than twenty labels in
  // each on average. It also keeps the test from passing when the directory holds no templates and
  // the loops check nothing.
  EXPECT_GT(labels, 5 * 20);  // the dialogs alone carry more than twenty labels
}

}  // namespace
}  // namespace bombclear
