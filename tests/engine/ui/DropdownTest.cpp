/*
 * Drives a drop-down through taps fed as raw input and checks what the user would see: the list,
 * the caption, the value and the change events. SetUp builds a small template by hand and wires it
 * to the component. The tests then tap the closed box to open the list and use Items and
 * ItemCentre to read or hit its entries. Value changes are gathered in one vector, so a missing or
 * repeated notification shows up as well.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

class DropdownTest : public EventFixture {
 protected:
  // The closed drop-down at y 1000..1080; its list opens below it, items 100 pixels tall from y 900.
  void SetUp() override {
    EventFixture::SetUp();
    GameObject* object = Box("Dropdown", {100, 1000, 400, 80});
    caption = GameObject::Create("Caption", object)->AddComponent<Text>();
    // Keeps the text out of raycasts, so a tap on the caption hits the box itself.
    caption->SetRaycastTarget(false);
    GameObject* tmpl = Box("Template", {100, 500, 400, 500}, object);
    GameObject* content = Box("Content", {100, 900, 400, 100}, tmpl);
    GameObject* item = Box("Item", {100, 900, 400, 100}, content);
    item->AddComponent<Toggle>();
    Text* label = GameObject::Create("Label", item)->AddComponent<Text>();
    // Hidden once it is built, so the template neither draws nor takes taps.
    tmpl->SetActive(false);

    dropdown = object->AddComponent<Dropdown>();
    dropdown->SetTemplate(tmpl);
    dropdown->SetCaptionText(caption);
    dropdown->SetItemText(label);
    dropdown->AddOptions({"A", "B", "C"});
    dropdown->onValueChanged().AddListener([this](int v) { changes.push_back(v); });
  }
  // The first item spans y 900..1000 and each further one lies 100 lower, so item 2 has its centre
  // at y 750.
  static Vector2 ItemCentre(int i) { return {300, 950 - 100.0f * static_cast<float>(i)}; }
  std::vector<Toggle*> Items() const {
    std::vector<Toggle*> out;
    if (GameObject* list = dropdown->list()) list->GetComponentsInChildren(out);
    // Inactive toggles are not on show, so they are not counted as items.
    std::erase_if(out, [](Toggle* t) { return !t->gameObject().activeInHierarchy(); });
    return out;
  }

  Dropdown* dropdown = nullptr;
  Text* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, ClickOpensAListOfTheOptionsWithTheChosenOneOn) {
  EXPECT_EQ(caption->text(), "A");
  dropdown->SetValueWithoutNotify(1);
  Tap({300, 1040});
  ASSERT_TRUE(dropdown->IsExpanded());
  const std::vector<Toggle*> items = Items();
  ASSERT_EQ(items.size(), 3u);
  const char* texts[] = {"A", "B", "C"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->isOn(), i == 1) << i;
    EXPECT_EQ(items[i]->gameObject().GetComponentInChildren<Text>()->text(), texts[i]);
    // Measured against the first item, so the check does not depend on where the list itself is
    // placed.
    EXPECT_FLOAT_EQ(items[i]->transform().anchoredPosition().y - items[0]->transform().anchoredPosition().y,
                    -100.0f * static_cast<float>(i));
  }
}

TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndCloses) {
  Tap({300, 1040});
  Tap(ItemCentre(2));
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(caption->text(), "C");
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_FALSE(dropdown->IsExpanded());
  // Gives the removal of the blocker one more frame before looking for it.
  Tick();
  EXPECT_EQ(canvas->Find("Blocker"), nullptr) << "the blocker is gone with the list";

  // Choosing the option already chosen closes the list without a change.
  Tap({300, 1040});
  Tap(ItemCentre(2));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(DropdownTest, PressOutsideClosesWithoutChoosing) {
  Tap({300, 1040});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({900, 100});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_TRUE(changes.empty());
  Tap({300, 1040});
  EXPECT_TRUE(dropdown->IsExpanded()) << "it opens again";
}

TEST_F(DropdownTest, ValueIsClampedToTheOptions) {
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->value(), 2);
  dropdown->SetValue(-3);
  EXPECT_EQ(dropdown->value(), 0);
  // Listeners get the clamped values, not the 7 and -3 that were passed in.
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  dropdown->ClearOptions();
  EXPECT_EQ(caption->text(), "");
  Tap({300, 1040});
  EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace engine::testing
