// The static instances: a single-instance screen from show to close, a singleton from wake to
// destruction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screens/ui/SingleUiBehaviour.h"
#include "screens/ui/Singleton.h"
#include "tests/screens/ui/StackFixture.h"

namespace PelUI::test {
namespace {

class SingleScreen : public SingleUiBehaviour<SingleScreen> {};

class Toast : public Singleton<Toast> {};

class SingleUiBehaviourTest : public StackFixture {
 protected:
  void SetUp() override {
    StackFixture::SetUp();
    // Ins is static and outlives a test, so a value left by an earlier one has to be cleared.
    SingleScreen::Ins.reset();
    screen_ = engine::GameObject::CreateDetached("Single");
    screen_->AddComponent<SingleScreen>();
  }
  // Finds the component on the instance the group shows. The one on screen_ belongs to the
  // template and is not what Ins should refer to.
  SingleScreen* Shown(const std::shared_ptr<UIGroup>& group) const {
    return group->Items.at(0).Instance->GetComponent<SingleScreen>();
  }

  std::shared_ptr<engine::GameObject> screen_;
};

TEST_F(SingleUiBehaviourTest, InsSpansFromShowToCloseThroughPauseAndCover) {
  struct Step {
    const char* what;
    std::function<void()> run;
    bool insSet;
  };
  // Declared before the steps because their lambdas capture it by reference: the first one fills
  // it and the checks after each step read it.
  std::shared_ptr<UIGroup> group;
  // Each step builds on the stack the one before it left. The three Back calls remove B, then A,
  // then the single screen itself, and only the last may clear Ins.
  const std::vector<Step> steps{
      {"shown", [&] { group = stack->Cover({screen_.get()}, {}); }, true},
      {"paused by an overlay", [&] { stack->Overlay(Templates("A"), {}); }, true},
      {"covered", [&] { stack->Cover(Templates("B"), {}); }, true},
      {"uncovered", [&] { stack->Back(true); }, true},
      {"resumed", [&] { stack->Back(true); }, true},
      {"closed", [&] { stack->Back(true); }, false},
  };
  for (const Step& step : steps) {
    step.run();
    if (step.insSet) {
      EXPECT_EQ(SingleScreen::Ins.get(), Shown(group)) << step.what;
    } else {
      EXPECT_FALSE(SingleScreen::Ins) << step.what;
    }
  }
}

TEST_F(SingleUiBehaviourTest, TheCloseOfAnEarlierInstanceLeavesTheLaterOne) {
  std::shared_ptr<UIGroup> first = stack->Cover({screen_.get()}, {});
  // The first instance is still on the stack, so the same template yields a second one, which
  // takes over Ins.
  std::shared_ptr<UIGroup> second = stack->Overlay({screen_.get()}, {});
  EXPECT_EQ(SingleScreen::Ins.get(), Shown(second));
  // Called directly because Back would remove the later instance first, and this test needs the
  // earlier one to close while the later is still shown.
  Shown(first)->OnUIClose();
  EXPECT_EQ(SingleScreen::Ins.get(), Shown(second));
}

TEST_F(SingleUiBehaviourTest, InsReadsEmptyOnceTheScreenIsDestroyedWithoutClosing) {
  stack->Cover({screen_.get()}, {});
  ASSERT_TRUE(SingleScreen::Ins);
  engine::GameObject::Destroy(stackObject);  // the scene goes, the stack never closes it
  Tick();
  EXPECT_FALSE(SingleScreen::Ins);
}

using PelUISingletonTest = support::EngineFixture;

TEST_F(PelUISingletonTest, InsIsSetOnWakeAndClearedOnlyByItsOwnDestruction) {
  Toast::Ins.reset();
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  hidden->SetActive(false);
  // Created under an inactive parent, so adding the component does not wake it yet.
  Toast* first = engine::GameObject::Create("First", hidden)->AddComponent<Toast>();
  EXPECT_FALSE(Toast::Ins) << "not awake while inactive";
  hidden->SetActive(true);
  EXPECT_EQ(Toast::Ins.get(), first);

  Toast* second = engine::GameObject::Create("Second")->AddComponent<Toast>();
  EXPECT_EQ(Toast::Ins.get(), second);
  // Takes the child "First" along with it, while Ins already refers to the second toast.
  engine::GameObject::Destroy(hidden);
  Tick();
  EXPECT_EQ(Toast::Ins.get(), second) << "another instance's destruction leaves Ins";
  engine::GameObject::Destroy(second);
  Tick();
  EXPECT_FALSE(Toast::Ins);
}

}  // namespace
}  // namespace PelUI::test
