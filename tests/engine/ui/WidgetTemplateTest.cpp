/*
 * Loads widget trees from JSON text and checks that fields, references and event bindings arrive
 * in the components. Component types and bindable methods are looked up by the names registered in
 * SetUp, so registration has to come before loading. The first test clones the loaded panel under
 * the canvas and works on the copy, to show that its references lead into the copy and not back to
 * the loaded original. The second feeds in wrong names and checks that they are logged while the
 * object is still built.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/EventFixture.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {
namespace {

// Target of the toggles' bindings. It counts its calls, so a test can tell which instance was
// reached and how often.
struct Tools : ComponentOf<Tools> {
  int flags = 0;
  void Flag() { ++flags; }
};

// A panel with two grouped toggles bound to Tools.Flag, a slider, a scroll view, a drop-down and a
// password field, all wired by paths.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "components": [{"type": "RectTransform", "size": [1080, 1920]}, {"type": "Tools"}, {"type": "ToggleGroup"}],
  "children": [
    {"name": "chanzi",
     "components": [{"type": "RectTransform", "size": [200, 200], "position": [-300, 0]}, {"type": "Image"},
                    {"type": "Toggle", "isOn": true, "group": ".", "graphic": "chanzi/Mark", "targetGraphic": "chanzi",
                     "onValueChanged": [{"component": "Tools", "method": "Flag"}]}],
     "children": [{"name": "Mark", "components": [{"type": "Image", "raycastTarget": false}]}]},
    {"name": "flag",
     "components": [{"type": "RectTransform", "size": [200, 200], "position": [300, 0]}, {"type": "Image"},
                    {"type": "Toggle", "group": ".", "transition": "None",
                     "onValueChanged": [{"target": ".", "component": "Tools", "method": "Flag"}]}]},
    {"name": "Zoom",
     "components": [{"type": "Slider", "minValue": 1, "maxValue": 10, "wholeNumbers": true, "value": 3.4,
                     "direction": "BottomToTop", "fillRect": "Zoom/Fill"}],
     "children": [{"name": "Fill"}]},
    {"name": "View",
     "components": [{"type": "ScrollRect", "content": "View/Content", "horizontal": false, "movementType": "Clamped",
                     "elasticity": 0.2}],
     "children": [{"name": "Content"}]},
    {"name": "Language",
     "components": [{"type": "Dropdown", "options": ["zh", "zht", "en"], "value": 2, "template": "Language/Template",
                     "captionText": "Language/Label"}],
     "children": [{"name": "Label", "components": [{"type": "Text"}]}, {"name": "Template", "active": false}]},
    {"name": "Password",
     "components": [{"type": "InputField", "contentType": "Password", "characterLimit": 16, "text": "secret",
                     "textComponent": "Password/Text"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]}
  ]
})";

class WidgetTemplateTest : public EventFixture {
 protected:
  void SetUp() override {
    EventFixture::SetUp();
    ComponentRegistry::RegisterEngineTypes();
    ComponentRegistry::Register<Tools>("Tools");
    // The template names the method as text; this entry ties the pair "Tools" and "Flag" to the
    // member function. Without it the bindings could not be resolved.
    UIActions::Register<Tools>("Tools", "Flag", &Tools::Flag);
  }
};

TEST_F(WidgetTemplateTest, FieldsReferencesAndBindingsSurviveLoadingAndCloning) {
  std::shared_ptr<GameObject> panel = TemplateLoader::LoadText(kPanel, "UI/Panel");
  ASSERT_NE(panel, nullptr);
  // The loaded panel stays alive beside the copy, since its own counter is checked at the end of
  // the tap.
  GameObject* copy = GameObject::Instantiate(*panel, canvas);
  Tick();
  auto* tools = copy->GetComponent<Tools>();
  auto* dig = copy->Find("chanzi")->GetComponent<Toggle>();
  auto* flag = copy->Find("flag")->GetComponent<Toggle>();
  // The path "." in the template means the panel itself, so the toggles share the group that sits
  // on the copy's root.
  EXPECT_EQ(dig->group(), copy->GetComponent<ToggleGroup>());
  // Comparing with what Find returns below the copy shows that cloning redirected the reference;
  // one still pointing into the loaded panel would differ.
  EXPECT_EQ(dig->graphic(), copy->Find("chanzi/Mark")->GetComponent<Image>());
  EXPECT_EQ(flag->transition(), Selectable::Transition::None);

  // The panel is 1080 by 1920 and positions count from its centre at (540, 960), so the toggle at
  // x = 300 is drawn at 840.
  Tap({540 + 300, 960});  // the flag tool
  EXPECT_TRUE(flag->isOn());
  EXPECT_FALSE(dig->isOn());
  EXPECT_FALSE(copy->Find("chanzi/Mark")->GetComponent<Image>()->enabled());
  // The tap switches one toggle on and the other off, which makes two calls. The exact number also
  // shows that loading the first toggle as on, cloning it and the first frame fired no binding.
  // One binding names the target "." and the other none, and both end at the root.
  EXPECT_EQ(tools->flags, 2) << "both toggles' changes reach the copy's own Tools";
  EXPECT_EQ(panel->GetComponent<Tools>()->flags, 0);

  auto* zoom = copy->Find("Zoom")->GetComponent<Slider>();
  // The template gives 3.4 with whole numbers on in a range of 1 to 10, so the value ends rounded
  // to 3.
  EXPECT_EQ(zoom->value(), 3);
  EXPECT_EQ(zoom->direction(), Slider::Direction::BottomToTop);
  EXPECT_EQ(zoom->fillRect(), &copy->Find("Zoom/Fill")->transform());

  auto* view = copy->Find("View")->GetComponent<ScrollRect>();
  EXPECT_EQ(view->content(), &copy->Find("View/Content")->transform());
  EXPECT_FALSE(view->horizontal());
  EXPECT_EQ(view->movementType(), ScrollRect::MovementType::Clamped);

  auto* language = copy->Find("Language")->GetComponent<Dropdown>();
  EXPECT_EQ(language->value(), 2);
  EXPECT_EQ(language->listTemplate(), copy->Find("Language/Template"));
  // Option 2, counted from zero, is "en"; the caption already shows it after loading, with no
  // selection made by a user.
  EXPECT_EQ(copy->Find("Language/Label")->GetComponent<Text>()->text(), "en");

  auto* password = copy->Find("Password")->GetComponent<InputField>();
  EXPECT_EQ(password->text(), "secret");
  // The text component shows one mask character for each of the six letters, while the field keeps
  // the real text.
  EXPECT_EQ(copy->Find("Password/Text")->GetComponent<Text>()->text(), "******");
}

TEST_F(WidgetTemplateTest, BadBindingsAreReported) {
  // Created before loading, so that it is listening when the errors are logged.
  LogCapture log;
  // True when some logged error contains the part, so the checks do not depend on the full wording
  // or the order of the messages.
  auto has = [&log](const std::string& part) {
    for (const std::string& e : log.Errors()) {
      if (e.find(part) != std::string::npos) return true;
    }
    return false;
  };
  std::shared_ptr<GameObject> button = TemplateLoader::LoadText(R"({
    "name": "B",
    "components": [{"type": "Button", "transition": "Wobble",
                    "onClick": [{"component": "Nobody", "method": "Nothing"}, {"target": "Missing"}]}]
  })",
                                                                "UI/B");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(has("Wobble"));
  // The report joins component and method with a dot, so the wrong name can be found in the
  // template.
  EXPECT_TRUE(has("Nobody.Nothing, which is no UI action"));
  // Bindings are counted from zero: number 1 is the second entry, which has a target but neither
  // component nor method.
  EXPECT_TRUE(has("binding 1 names no component and method"));
  // An unknown transition name leaves the button with ColorTint, and loading goes on.
  EXPECT_EQ(button->GetComponent<Button>()->transition(), Selectable::Transition::ColorTint);
}

}  // namespace
}  // namespace engine::testing
