// The named stacks of the main scene: templates by resource path, their static instances and
// their scene fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "screens/ModMenu.h"
#include "screens/ModTip.h"
#include "screens/ScreenComponents.h"
#include "tests/screens/ui/StackFixture.h"
#include "tests/support/LogCapture.h"

namespace bombclear::test {
namespace {

using PelUI::UIGroup;
using PelUI::test::Journal;
using PelUI::test::RecordingScreen;

class UIModTest : public support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The template registry is shared by the whole process, so each test starts from an empty one.
    engine::Resources::Clear();
    for (const char* name : {"AlphaBlock", "PauseBoard", "CommonTip"}) {
      auto templ = engine::GameObject::CreateDetached(name);
      templ->AddComponent<RecordingScreen>(&journal, name);
      // Registers the template under its path, for example "UI/AlphaBlock", while its name and
      // journal tag stay "AlphaBlock".
      engine::Resources::RegisterTemplate(std::string("UI/") + name, templ);
    }
    engine::GameObject* menuObject = engine::GameObject::Create("ModMenu");
    menuObject->AddComponent<engine::Canvas>();
    menu = menuObject->AddComponent<ModMenu>();
    tip = engine::GameObject::Create("ModTip")->AddComponent<ModTip>();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Runs after the engine's own teardown, so the registry lets go of the templates last.
    engine::Resources::Clear();
  }

  Journal journal;
  ModMenu* menu = nullptr;
  ModTip* tip = nullptr;
};

TEST_F(UIModTest, InsIsEachStackFromWakeUntilItIsDestroyed) {
  EXPECT_EQ(ModMenu::Ins.get(), menu);
  EXPECT_EQ(ModTip::Ins.get(), tip);
  // Only the menu is destroyed, which shows that each stack type has an Ins of its own.
  engine::GameObject::Destroy(&menu->gameObject());
  Tick();
  EXPECT_FALSE(ModMenu::Ins);
  EXPECT_EQ(ModTip::Ins.get(), tip);
}

TEST_F(UIModTest, ShowsTheTemplatesOfThePathsInOrder) {
  // Each path is looked up in the registry, and the order of the paths becomes the order of the
  // group's items.
  std::shared_ptr<UIGroup> group = ModMenu::Ins->Overlay({"UI/AlphaBlock", "UI/PauseBoard"}, {});
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Items.size(), 2u);
  EXPECT_EQ(group->Items[0].Template, engine::Resources::LoadTemplate("UI/AlphaBlock"));
  EXPECT_EQ(group->Items[1].Instance->name(), "PauseBoard");
  // Two levels up, because the instance lies under the group object and that lies under the menu.
  EXPECT_EQ(group->Items[1].Instance->parent()->parent(), &menu->gameObject());
  // Both instances are woken and spawned before either hears Show, so a screen can count on its
  // whole group being there when it is shown.
  EXPECT_EQ(journal, (Journal{"AlphaBlock.Awake", "AlphaBlock.Spawned", "PauseBoard.Awake",
                              "PauseBoard.Spawned", "AlphaBlock.Show", "PauseBoard.Show"}));
}

TEST_F(UIModTest, APathWithoutATemplateShowsNothingAndTouchesNothing) {
  ModMenu::Ins->Cover({"UI/PauseBoard"}, {});
  journal.clear();
  engine::LogCapture log;
  // The first path does have a template. The empty journal below proves that it is not spawned
  // either: one missing path refuses the whole group before the page under it is touched.
  EXPECT_EQ(ModMenu::Ins->Cover({"UI/AlphaBlock", "UI/Missing"}, {}), nullptr);
  EXPECT_EQ(ModMenu::Ins->Overlay({"UI/Missing"}, {}), nullptr);
  EXPECT_EQ(ModTip::Ins->Spawn("UI/Missing"), nullptr);
  EXPECT_TRUE(journal.empty()) << "the page below is neither paused nor hidden";
  EXPECT_EQ(ModMenu::Ins->Pages().size(), 1u);
  // Must stop the test when it fails, as back() on an empty vector is undefined.
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors().back().find("UI/Missing"), std::string::npos);
}

TEST_F(UIModTest, SpawnByPathHandsOutAnInstanceOffTheStack) {
  engine::GameObject* toast = ModTip::Ins->Spawn("UI/CommonTip");
  ASSERT_NE(toast, nullptr);
  // Directly under the stack: an instance that is only spawned belongs to no group and so gets no
  // group object.
  EXPECT_EQ(toast->parent(), &tip->gameObject());
  EXPECT_TRUE(ModTip::Ins->Pages().empty());
  EXPECT_EQ(journal, (Journal{"CommonTip.Awake", "CommonTip.Spawned"}));
}

TEST_F(UIModTest, SceneFilesNameTheStacksWithTheirFields) {
  // The scene text names its components by type, so the types have to be registered before it is
  // loaded.
  RegisterScreenComponents();
  std::shared_ptr<engine::GameObject> scene = engine::TemplateLoader::LoadText(R"({
    "name": "Stacks",
    "children": [
      {"name": "Menu", "components": [{"type": "ModMenu", "CreateGroupObject": false}]},
      {"name": "Tip", "components": [{"type": "ModTip", "CreateCanvasPerObject": false}]}
    ]})",
                                                                               "Stacks");
  ASSERT_NE(scene, nullptr);
  const auto* loadedMenu = scene->Find("Menu")->GetComponent<ModMenu>();
  const auto* loadedTip = scene->Find("Tip")->GetComponent<ModTip>();
  ASSERT_NE(loadedMenu, nullptr);
  ASSERT_NE(loadedTip, nullptr);
  EXPECT_FALSE(loadedMenu->CreateGroupObject);
  // The text leaves this field out for the menu, so it keeps its default of true. The tip has it
  // the other way round, so mixed-up fields would show.
  EXPECT_TRUE(loadedMenu->CreateCanvasPerObject);
  EXPECT_TRUE(loadedTip->CreateGroupObject);
  EXPECT_FALSE(loadedTip->CreateCanvasPerObject);

  // A copy put in the scene keeps the fields and becomes the stack in use.
  auto* copy = engine::GameObject::Instantiate(*scene)->Find("Menu")->GetComponent<ModMenu>();
  // SetUp had already made its own menu the current one, so this also shows that the stack that
  // wakes last takes over Ins.
  EXPECT_EQ(ModMenu::Ins.get(), copy);
  EXPECT_FALSE(copy->CreateGroupObject);
}

}  // namespace
}  // namespace bombclear::test
