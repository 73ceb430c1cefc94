// Reuse of returned instances, and instances that other code destroyed while they waited.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/screens/ui/StackFixture.h"
#include "tests/support/LogCapture.h"

namespace PelUI::test {
namespace {

using UIPoolTest = StackFixture;

TEST_F(UIPoolTest, ABackWithoutDestroyKeepsTheInstanceForTheNextShow) {
  // Kept as a raw pointer so that the second show can be compared with it by identity.
  engine::GameObject* first = stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get();
  stack->Back(false);
  // Lets the queued destruction of the group object happen. An instance still lying under it would
  // go too, so the pool must have moved it out by now.
  Tick();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), stackObject) << "kept under the stack when its group object goes";

  journal.clear();
  engine::GameObject* second = stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get();
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(journal, (Journal{"A.Spawned", "A.Show"})) << "no second wake: the same instance";
}

TEST_F(UIPoolTest, ABackWithDestroyMakesANewInstanceNextTime) {
  stack->Overlay(Templates("A"), {});
  stack->Back(true);
  Tick();
  // Forgets the first life of A, so the Awake expected below can only come from a fresh clone.
  journal.clear();
  stack->Overlay(Templates("A"), {});
  EXPECT_EQ(journal, (Journal{"A.Awake", "A.Spawned", "A.Show"}));
}

TEST_F(UIPoolTest, InstancesOfOneTemplateAreReusedOldestReturnedFirst) {
  stack->Overlay(Templates("A"), {});
  stack->Overlay(Templates("A"), {});
  // Filled from the bottom page and group upwards: shown[0] is the lower instance and shown[1] the
  // upper one.
  std::vector<engine::GameObject*> shown;
  for (const UIPage& page : stack->Pages()) {
    for (const auto& group : page.Groups) shown.push_back(group->Items.at(0).Instance.get());
  }
  stack->Back(false);  // the upper one returns first
  stack->Back(false);
  // The upper instance came back first, so it goes out first: the pool works as a queue, not as a
  // stack.
  EXPECT_EQ(stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get(), shown[1]);
  // shown[1] is in use again, which leaves shown[0] as the only one waiting.
  EXPECT_EQ(stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get(), shown[0]);
}

struct DestroyedInPoolCase {
  const char* name;
  bool endFrame;  // let the destruction take effect before the next spawn
};
void PrintTo(const DestroyedInPoolCase& c, std::ostream* out) {
  *out << c.name;
}

class DestroyedInPoolTest : public StackFixture, public ::testing::WithParamInterface<DestroyedInPoolCase> {};

TEST_P(DestroyedInPoolTest, IsSkippedWithTheLoggedErrorAndTheNextOneIsUsed) {
  engine::LogCapture log;
  engine::GameObject* lower = stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get();
  engine::GameObject* upper = stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get();
  stack->Back(false);
  stack->Back(false);
  engine::GameObject::Destroy(upper);  // the oldest returned one
  // After a Tick the object is gone and a reference to it reads empty. Without one it still exists
  // and is only marked for destruction. The pool has to skip it in both states.
  if (GetParam().endFrame) Tick();

  EXPECT_EQ(stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get(), lower);
  // Exactly one error, naming template A: the destroyed entry is reported once and the spawn goes
  // on to the next one.
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"生成物体:A时出错，回收池中的一个实例为空，你是否手动的销毁了该物体"}));

  // The pool is empty now: the next spawn clones again, without another error.
  journal.clear();
  stack->Overlay(Templates("A"), {});
  // The lower instance is on top of the stack again, so the new overlay pauses it first. Awake
  // shows that a clone was made.
  EXPECT_EQ(journal, (Journal{"A.Pause(overlay)", "A.Awake", "A.Spawned", "A.Show"}));
  EXPECT_EQ(log.Errors().size(), 1u);
}

const DestroyedInPoolCase kDestroyedCases[] = {{"AlreadyGone", true}, {"DestructionQueued", false}};

INSTANTIATE_TEST_SUITE_P(Pool, DestroyedInPoolTest, ::testing::ValuesIn(kDestroyedCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UIPoolTest, DespawnOfAnInstanceThePoolDoesNotHoldIsIgnored) {
  engine::GameObject* stranger = engine::GameObject::Create("Stranger", stackObject);
  // Reads empty once the object is destroyed, where a raw pointer would dangle.
  const engine::Ref<engine::GameObject> strangerRef = stranger;
  engine::GameObject* shown = stack->Overlay(Templates("A"), {})->Items.at(0).Instance.get();
  journal.clear();
  // Asks for destruction on purpose: an object the pool never handed out must survive even that.
  stack->Despawn(stranger, true);
  stack->Despawn(nullptr, true);
  stack->Despawn(shown, false);
  // The instance now waits in the pool, so a second return must neither notify it again nor queue
  // it twice. That is why the journal holds a single Despawn.
  stack->Despawn(shown, false);  // already returned
  EXPECT_EQ(journal, (Journal{"A.Despawn"}));
  // Destruction takes effect at the end of the frame, so the stranger's survival can only be
  // judged after it.
  Tick();
  EXPECT_TRUE(strangerRef) << "not the pool's to destroy";
}

TEST_F(UIPoolTest, SpawnHandsOutAnActiveInstanceUnderTheStackWithoutShowingIt) {
  engine::GameObject* templ = Template("T");
  // The instance has to come out active even when its template is not.
  templ->SetActive(false);
  engine::GameObject* instance = stack->Spawn(templ);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(instance->parent(), stackObject);
  EXPECT_EQ(journal, (Journal{"T.Awake", "T.Spawned"}));
  EXPECT_TRUE(stack->Pages().empty());
}

}  // namespace
}  // namespace PelUI::test
