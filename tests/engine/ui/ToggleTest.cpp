/*
 * Checks single toggles and the rule a group puts on them: one is on at a time, and none may be
 * off last unless the group allows it. MakeToggle builds a toggle in a row with its mark and
 * writes its reports to a shared log as name=on or name=off, so tests can check the order across
 * several toggles. Tests with a group run a Tick or call EnsureValidState before relying on its
 * state. Taps go to Centre with the column number given to MakeToggle.
 */
#include "engine/ui/Toggle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/EventFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class ToggleTest : public EventFixture {
 protected:
  // A toggle at column `i` of a row, with its check mark as child; its changes go to the journal.
  Toggle* MakeToggle(const std::string& name, int i, ToggleGroup* group = nullptr, bool on = false) {
    GameObject* object = Box(name, {static_cast<float>(i) * 200, 0, 150, 150}, row);
    auto* toggle = object->AddComponent<Toggle>();
    toggle->SetTargetGraphic(object->GetComponent<Image>());
    GameObject* mark = Box(name + "Mark", {static_cast<float>(i) * 200 + 25, 25, 100, 100}, object);
    // The mark covers the middle of the toggle, right where Centre taps, so it must let the press
    // through.
    mark->GetComponent<Image>()->SetRaycastTarget(false);
    toggle->SetGraphic(mark->GetComponent<Image>());
    // The starting state is set before the group and the listener are attached, so preparation
    // leaves nothing in the log.
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGroup(group);
    toggle->onValueChanged().AddListener(
        [this, name](bool value) { log.push_back(name + (value ? "=on" : "=off")); });
    return toggle;
  }
  static Vector2 Centre(int i) { return {static_cast<float>(i) * 200 + 75, 75}; }

  void SetUp() override {
    EventFixture::SetUp();
    row = Box("Row", {0, 0, 1080, 150});
    row->GetComponent<Image>()->SetRaycastTarget(false);
  }
  GameObject* row = nullptr;
  std::vector<std::string> log;
};

TEST_F(ToggleTest, ClickFlipsItAndTheMarkFollows) {
  Toggle* t = MakeToggle("T", 0);
  // The cast relies on MakeToggle, which always gives the toggle an Image as its graphic.
  Image* mark = static_cast<Image*>(t->graphic());
  EXPECT_FALSE(mark->enabled());
  Tap(Centre(0));
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(mark->enabled());
  Tap(Centre(0));
  EXPECT_FALSE(t->isOn());
  EXPECT_THAT(log, ElementsAre("T=on", "T=off"));
  t->SetIsOn(false);
  EXPECT_EQ(log.size(), 2u) << "setting the value it has is no change";
  t->SetInteractable(false);
  Tap(Centre(0));
  EXPECT_FALSE(t->isOn());
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
  auto* group = row->AddComponent<ToggleGroup>();
  Toggle* dig = MakeToggle("dig", 0, group, true);
  Toggle* flag = MakeToggle("flag", 1, group);
  Tick();
  Tap(Centre(1));
  // By the time a listener hears that a toggle went on, the previous one has already reported off.
  EXPECT_THAT(log, ElementsAre("dig=off", "flag=on")) << "the old one goes off before the new one reports";
  EXPECT_FALSE(dig->isOn());
  Tap(Centre(1));
  EXPECT_TRUE(flag->isOn()) << "the only one on cannot be clicked off";
  // A refused change is also silent: the log at the end has no entry for this call or for the
  // second tap.
  flag->SetIsOn(false);
  EXPECT_TRUE(flag->isOn()) << "nor switched off by code";
  dig->SetIsOn(true);
  EXPECT_FALSE(flag->isOn());
  EXPECT_THAT(log, ElementsAre("dig=off", "flag=on", "flag=off", "dig=on"));
}

TEST_F(ToggleTest, GroupThatAllowsSwitchOffLetsTheLastOneGo) {
  auto* group = row->AddComponent<ToggleGroup>();
  group->SetAllowSwitchOff(true);
  Toggle* a = MakeToggle("a", 0, group, true);
  Toggle* b = MakeToggle("b", 1, group);
  Tick();
  Tap(Centre(0));
  // With switching off allowed, a tap on the last active toggle works and leaves the group with
  // none on.
  EXPECT_FALSE(a->isOn());
  EXPECT_FALSE(group->AnyTogglesOn());
  b->SetIsOn(true);
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
}

TEST_F(ToggleTest, GroupStartsValid) {
  // None on: the first goes on. Several on: only the first stays on.
  auto* none = row->AddComponent<ToggleGroup>();
  Toggle* first = MakeToggle("first", 0, none);
  MakeToggle("second", 1, none);
  Tick();
  EXPECT_TRUE(first->isOn());

  GameObject* other = Box("Other", {0, 300, 1080, 150});
  auto* many = other->AddComponent<ToggleGroup>();
  // MakeToggle puts new toggles under row, so it is pointed at the second group's object first.
  row = other;
  // Both are made without a group and already on, so the conflict arises when they join; the
  // explicit EnsureValidState call settles it without waiting for a frame.
  Toggle* x = MakeToggle("x", 0, nullptr, true);
  Toggle* y = MakeToggle("y", 1, nullptr, true);
  x->SetGroup(many);
  y->SetGroup(many);
  many->EnsureValidState();
  EXPECT_EQ(many->ActiveToggles().size(), 1u);
}

TEST_F(ToggleTest, DisabledToggleLeavesItsGroup) {
  auto* group = row->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("a", 0, group, true);
  Toggle* b = MakeToggle("b", 1, group);
  Tick();
  // An inactive toggle no longer counts for its group, so turning it on does not switch a off.
  b->gameObject().SetActive(false);
  b->SetIsOn(true);  // outside the group's rule while inactive
  EXPECT_TRUE(a->isOn());
}

}  // namespace
}  // namespace engine::testing
