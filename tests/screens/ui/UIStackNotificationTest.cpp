// The order in which screen instances hear of Cover, Overlay, Back and BackTo, and where they end.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/screens/ui/StackFixture.h"
#include "tests/support/LogCapture.h"

namespace PelUI::test {
namespace {

// One stack operation. Cover and Overlay return a group; BackTo names one of those by the order
// they were returned in (-1: no group at all).
struct Op {
  enum Kind { kCover, kOverlay, kBack, kBackTo } kind;
  // Template tags separated by spaces, as StackFixture::Templates takes them: "B C" makes one
  // group of two instances.
  std::string tags;
  int target = -1;
};
Op Cover(std::string tags) {
  return {Op::kCover, std::move(tags)};
}
Op Overlay(std::string tags) {
  return {Op::kOverlay, std::move(tags)};
}
Op Back() {
  return {Op::kBack, {}};
}
// The number counts Cover and Overlay calls from 0. Back does not shift it, so a removed group
// keeps its number.
Op BackTo(int group) {
  return {Op::kBackTo, {}, group};
}

struct NotificationCase {
  const char* name;
  std::vector<Op> setup;
  Op action;
  // Compared as a whole, so a missing, extra or misplaced notification fails the case.
  Journal expected;    // what the action alone makes the instances hear
  std::string layout;  // the stack afterwards (see StackFixture::Layout)
};
void PrintTo(const NotificationCase& c, std::ostream* out) {
  *out << c.name;
}

class UIStackNotificationTest : public StackFixture, public ::testing::WithParamInterface<NotificationCase> {
 protected:
  // Runs one operation and stores the group that Cover or Overlay returns, so that a later BackTo
  // can name it by its position.
  void Apply(const Op& op) {
    switch (op.kind) {
      case Op::kCover:
        groups_.push_back(stack->Cover(Templates(op.tags), {}));
        break;
      case Op::kOverlay:
        groups_.push_back(stack->Overlay(Templates(op.tags), {}));
        break;
      case Op::kBack:
        // Removes with destruction, so nothing goes back to the pool and a tag shown again would
        // start with Awake.
        stack->Back(true);
        break;
      case Op::kBackTo:
        // A negative target stands for no group at all, and at() throws if a case names a group
        // that was never made.
        stack->BackTo(op.target < 0 ? nullptr : groups_.at(static_cast<size_t>(op.target)), true);
        break;
    }
  }

 private:
  // Holds on to removed groups too, which lets a case pass BackTo a group that is no longer on the
  // stack.
  std::vector<std::shared_ptr<UIGroup>> groups_;
};

TEST_P(UIStackNotificationTest, InstancesHearTheOperationInOrder) {
  const NotificationCase& c = GetParam();
  engine::LogCapture log;
  for (const Op& op : c.setup) Apply(op);
  // Drops what the setup caused, so that only the action under test is compared.
  journal.clear();
  Apply(c.action);
  EXPECT_EQ(journal, c.expected);
  EXPECT_EQ(Layout(), c.layout);
  // The message is only evaluated when the check fails, and then the list has a front element.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Groups are removed from the top down, and within a group all instances hear Close before any
// hears Despawn. Take BackTo(1) over A, B, C with D and E on a second page: E, D and C go, then A
// and B hear Resume(cover) because their page shows again, then B alone hears Resume(overlay)
// because C no longer lies on it. In the last case group 1 is X, already removed, so no group
// matches and the whole stack closes.
const NotificationCase kCases[] = {
    {"OverlayOnEmptyStackMakesTheFirstPage", {}, Overlay("A"), {"A.Awake", "A.Spawned", "A.Show"}, "A+"},
    {"CoverPausesAndHidesEveryGroupOfThePageBelow",
     {Cover("A"), Overlay("B C")},
     Cover("D"),
     {"A.Pause(cover)", "B.Pause(cover)", "C.Pause(cover)", "D.Awake", "D.Spawned", "D.Show"},
     "A- / B- C- | D+"},
    {"BackOfACoverResumesThePageBelowBottomGroupFirst",
     {Cover("A"), Overlay("B C"), Cover("D")},
     Back(),
     {"D.Close", "D.Despawn", "A.Resume(cover)", "B.Resume(cover)", "C.Resume(cover)"},
     "A+ / B+ C+"},
    {"OverlayPausesOnlyTheLastGroupAndLeavesItShown",
     {Cover("A"), Overlay("B")},
     Overlay("C"),
     {"B.Pause(overlay)", "C.Awake", "C.Spawned", "C.Show"},
     "A+ / B+ / C+"},
    {"BackOfAnOverlayResumesOnlyTheGroupBelow",
     {Cover("A"), Overlay("B"), Overlay("C D")},
     Back(),
     {"C.Close", "D.Close", "C.Despawn", "D.Despawn", "B.Resume(overlay)"},
     "A+ / B+"},
    {"BackOfTheOnlyGroupEmptiesTheStack", {Cover("A")}, Back(), {"A.Close", "A.Despawn"}, ""},
    {"BackToTheTopGroupRemovesAndSendsNothing", {Cover("A"), Overlay("B")}, BackTo(1), {}, "A+ / B+"},
    {"BackToWithinThePageResumesTheTargetFromTheOverlay",
     {Cover("A"), Overlay("B"), Overlay("C")},
     BackTo(0),
     {"C.Close", "C.Despawn", "B.Close", "B.Despawn", "A.Resume(overlay)"},
     "A+"},
    {"BackToAcrossAPageOntoTheTargetUncoversIt",
     {Cover("A"), Overlay("B"), Cover("C")},
     BackTo(1),
     {"C.Close", "C.Despawn", "A.Resume(cover)", "B.Resume(cover)"},
     "A+ / B+"},
    {"BackToAcrossAPageThenAnOverlaySendsDeCoveredThenDeOverlaid",
     {Cover("A"), Overlay("B"), Overlay("C"), Cover("D"), Overlay("E")},
     BackTo(1),
     {"E.Close", "E.Despawn", "D.Close", "D.Despawn", "C.Close", "C.Despawn", "A.Resume(cover)",
      "B.Resume(cover)", "B.Resume(overlay)"},
     "A+ / B+"},
    {"BackToNoGroupClosesEveryScreenTopToBottom",
     {Cover("A"), Overlay("B"), Cover("C"), Overlay("D")},
     BackTo(-1),
     {"D.Close", "D.Despawn", "C.Close", "C.Despawn", "B.Close", "B.Despawn", "A.Close", "A.Despawn"},
     ""},
    {"BackToARemovedGroupClosesEveryScreen",
     {Cover("A"), Overlay("X"), Back(), Overlay("B")},
     BackTo(1),
     {"B.Close", "B.Despawn", "A.Close", "A.Despawn"},
     ""},
};

INSTANTIATE_TEST_SUITE_P(Stack, UIStackNotificationTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

using UIStackTest = StackFixture;

TEST_F(UIStackTest, OneInstanceHearsItsWholeLifeInOrder) {
  stack->Cover(Templates("A"), {});
  stack->Overlay(Templates("B"), {});
  stack->Back(true);
  stack->Cover(Templates("C"), {});
  stack->Back(true);
  stack->Back(true);
  // Keeps only the lines that start with "A.", since rfind with position 0 can match nowhere but
  // at the start.
  std::erase_if(journal, [](const std::string& line) { return line.rfind("A.", 0) != 0; });
  // B only overlays A and C covers it, so A hears one pause and resume of each kind before it
  // closes.
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.Spawned", "A.Show", "A.Pause(overlay)", "A.Resume(overlay)",
                              "A.Pause(cover)", "A.Resume(cover)", "A.Close", "A.Despawn"}));
}

TEST_F(UIStackTest, RemovedInstancesAndTheirGroupObjectGoAtTheEndOfTheFrame) {
  std::shared_ptr<UIGroup> group = stack->Overlay(Templates("A B"), {});
  ASSERT_TRUE(group->container);
  // Read while the reference is still valid. The checks after the Tick go through
  // group->container, as this pointer dangles by then.
  engine::GameObject* container = group->container.get();
  EXPECT_EQ(container->name(), "Group");
  EXPECT_EQ(container->parent(), stackObject);
  // Anchors from (0,0) to (1,1) with no size difference stretch the group object over its whole
  // parent, so screens are laid out as if they lay directly under the stack.
  EXPECT_EQ(container->transform().anchorMin(), (engine::Vector2{0, 0}));
  EXPECT_EQ(container->transform().anchorMax(), (engine::Vector2{1, 1}));
  EXPECT_EQ(container->transform().sizeDelta(), (engine::Vector2{0, 0}));
  for (const UIItem& item : group->Items) EXPECT_EQ(item.Instance->parent(), container);

  stack->Back(true);
  EXPECT_TRUE(group->container) << "destruction waits for the end of the frame";
  Tick();
  EXPECT_FALSE(group->container);
  // The group outlives its instances here, so its references have to read empty.
  for (const UIItem& item : group->Items) EXPECT_FALSE(item.Instance);
}

TEST_F(UIStackTest, WithoutGroupObjectsInstancesLieUnderTheStack) {
  stack->CreateGroupObject = false;
  std::shared_ptr<UIGroup> group = stack->Cover(Templates("A"), {});
  EXPECT_FALSE(group->container);
  EXPECT_EQ(group->Items.at(0).Instance->parent(), stackObject);
  // The group knows its stack by reference and does not need a group object to find it.
  EXPECT_EQ(group->Stack.get(), stack);
}

TEST_F(UIStackTest, ABackOverAGroupWhoseInstanceWasDestroyedElsewhereStillRemovesIt) {
  stack->Cover(Templates("A"), {});
  std::shared_ptr<UIGroup> top = stack->Overlay(Templates("B"), {});
  // Destroyed behind the stack's back. After the Tick the item's reference is empty while its
  // group is still on the stack.
  engine::GameObject::Destroy(top->Items.at(0).Instance.get());
  Tick();
  journal.clear();
  stack->Back(true);
  // B can no longer be told anything, yet its group is removed and A still hears that it is
  // uncovered.
  EXPECT_EQ(journal, (Journal{"A.Resume(overlay)"}));
  EXPECT_EQ(Layout(), "A+");
}

struct EmptyStackCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*operation)(UIStack&);
  const char* error;
};
void PrintTo(const EmptyStackCase& c, std::ostream* out) {
  *out << c.name;
}

class EmptyStackTest : public StackFixture, public ::testing::WithParamInterface<EmptyStackCase> {};

TEST_P(EmptyStackTest, LogsItsErrorAndChangesNothing) {
  engine::LogCapture log;
  stack->Cover(Templates("A"), {});
  // Empties a stack that has been used, so the test also covers what is left after the last page
  // goes.
  stack->Back(true);
  journal.clear();
  GetParam().operation(*stack);
  // Expects exactly one error, so the setup's own Back, which had a group to remove, must have
  // logged none.
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{GetParam().error}));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(stack->Pages().empty());
}

const EmptyStackCase kEmptyCases[] = {
    {"Back", [](UIStack& s) { s.Back(true); }, "没有任何界面可以回退"},
    {"BackTo", [](UIStack& s) { s.BackTo(nullptr, true); }, "fail"},
};

INSTANTIATE_TEST_SUITE_P(Stack, EmptyStackTest, ::testing::ValuesIn(kEmptyCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace PelUI::test
