// The drawing order the stack gives the instances of its top page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/GraphicRaycaster.h"
#include "tests/screens/ui/StackFixture.h"

namespace PelUI::test {
namespace {

class UIStackCanvasOrderTest : public StackFixture {
 protected:
  void SetUp() override {
    StackFixture::SetUp();
    // A layer and order other than zero let the tests tell values taken from the stack's canvas
    // from mere defaults.
    canvas->SetSortingLayer(3);
    canvas->SetSortingOrder(100);
  }

  // Gives null when the item has no canvas, and throws when the group has no such item.
  static engine::Canvas* CanvasOf(const std::shared_ptr<UIGroup>& group, size_t item) {
    return group->Items.at(item).InstanceCanvas.get();
  }
};

TEST_F(UIStackCanvasOrderTest, ActiveInstancesOfTheTopPageSortInPageOrderTwentyApart) {
  std::shared_ptr<UIGroup> bottom = stack->Cover(Templates("A"), {});
  std::shared_ptr<UIGroup> top = stack->Overlay(Templates("B C D"), {});

  // Lists the canvases from the bottom group up and left to right within a group, the order in
  // which they should be numbered.
  const std::vector<engine::Canvas*> canvases{CanvasOf(bottom, 0), CanvasOf(top, 0), CanvasOf(top, 1),
                                              CanvasOf(top, 2)};
  for (size_t i = 0; i < canvases.size(); ++i) {
    ASSERT_NE(canvases[i], nullptr);
    EXPECT_TRUE(canvases[i]->overrideSorting());
    EXPECT_EQ(canvases[i]->sortingLayer(), 3);
    // With the base of 100 the four canvases get 100 for A, 120 for B, 140 for C and 160 for D.
    // Numbering runs on across groups and does not restart in the second one.
    EXPECT_EQ(canvases[i]->sortingOrder(), 100 + 20 * static_cast<int>(i));
  }

  // An inactive instance uses no number and keeps its old order.
  top->Items.at(1).Instance->SetActive(false);
  // No number the sort could give here, so finding it afterwards proves that the inactive C was
  // skipped.
  canvases[2]->SetSortingOrder(-7);
  stack->UpdateCanvasOrder();
  EXPECT_EQ(canvases[0]->sortingOrder(), 100);
  EXPECT_EQ(canvases[1]->sortingOrder(), 120);
  EXPECT_EQ(canvases[2]->sortingOrder(), -7);
  // D moves down from 160 to 140, since the skipped C leaves no gap.
  EXPECT_EQ(canvases[3]->sortingOrder(), 140);
}

TEST_F(UIStackCanvasOrderTest, ANewPageSortsFromTheBaseAgainAndLeavesTheCoveredOneAlone) {
  std::shared_ptr<UIGroup> below = stack->Cover(Templates("A B"), {});
  std::shared_ptr<UIGroup> page = stack->Cover(Templates("C"), {});
  EXPECT_EQ(CanvasOf(page, 0)->sortingOrder(), 100);
  // B keeps the number it got while its page was on top, although the new page has started again
  // at 100.
  EXPECT_EQ(CanvasOf(below, 1)->sortingOrder(), 120);

  // Changed while the lower page is covered, so the 0 and 20 below can only come from a new sort
  // during Back.
  canvas->SetSortingOrder(0);
  stack->Back(true);  // uncovering re-sorts the page that shows again
  EXPECT_EQ(CanvasOf(below, 0)->sortingOrder(), 0);
  EXPECT_EQ(CanvasOf(below, 1)->sortingOrder(), 20);
}

TEST_F(UIStackCanvasOrderTest, EveryInstanceGetsOneCanvasAndAPointerTarget) {
  engine::GameObject* withCanvas = Template("K");
  // This template brings a canvas of its own, which the stack has to reuse instead of adding a
  // second one. A has none and gets one.
  withCanvas->AddComponent<engine::Canvas>();
  std::shared_ptr<UIGroup> group = stack->Cover(Templates("A K"), {});
  for (const UIItem& item : group->Items) {
    std::vector<engine::Canvas*> own;
    // Walks every component because GetComponent returns a single match and would hide a
    // duplicate.
    for (const auto& c : item.Instance->components()) {
      if (auto* found = dynamic_cast<engine::Canvas*>(c.get())) own.push_back(found);
    }
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(item.InstanceCanvas.get(), own[0]);
    ASSERT_NE(item.Instance->GetComponent<engine::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(item.Instance->GetComponent<engine::GraphicRaycaster>()->canvas(), own[0]);
  }
}

TEST_F(UIStackCanvasOrderTest, WithoutCanvasPerObjectNothingIsAddedOrSorted) {
  // Set before the first show, because canvases are attached to instances as they are put on the
  // stack.
  stack->CreateCanvasPerObject = false;
  std::shared_ptr<UIGroup> group = stack->Cover(Templates("A"), {});
  EXPECT_FALSE(group->Items.at(0).InstanceCanvas);
  EXPECT_EQ(group->Items.at(0).Instance->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(group->Items.at(0).Instance->GetComponent<engine::GraphicRaycaster>(), nullptr);
}

}  // namespace
}  // namespace PelUI::test
