/*
 * Checks single tweens: their easing, start value, delay, time scale, completion and the ways they
 * can be stopped. The fixture provides one transform whose scale begins at 1, and tests advance
 * frames of a chosen length and read the scale back. Several tests finish by checking that no
 * tween is left active, so that ended or stopped tweens are also seen to leave the shared list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class TweenTest : public support::EngineFixture {
 protected:
  // The base set-up runs first, as the target is created in the engine it prepares.
  void SetUp() override {
    EngineFixture::SetUp();
    target = &GameObject::Create("Target")->transform();
  }
  float ScaleX() const { return target->localScale().x; }
  Transform* target = nullptr;
};

TEST_F(TweenTest, ScalesOverItsDurationWithTheDefaultEasing) {
  Tweens::Scale(*target, {3, 3, 1}, 1.0f);
  Tick(1, 0.25f);
  // The scale goes from 1 to 3, so its value is 1 plus twice the eased progress.
  EXPECT_FLOAT_EQ(ScaleX(), 1 + 2 * Evaluate(kDefaultEase, 0.25f));
  EXPECT_GT(ScaleX(), 1 + 2 * 0.25f);  // eases out: ahead of linear
  Tick(1, 0.25f);
  EXPECT_FLOAT_EQ(ScaleX(), 1 + 2 * Evaluate(kDefaultEase, 0.5f));
  Tick(2, 0.25f);
  EXPECT_FLOAT_EQ(ScaleX(), 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, StartsFromTheScaleAtItsFirstFrame) {
  Tweens::Scale(*target, {2, 2, 1}, 1.0f).get()->SetEase(Ease::Linear);
  target->SetLocalScale({0, 0, 1});  // changed after the tween was made, before it ran
  Tick(1, 0.5f);
  // Halfway from 0 to 2. Had the start been taken when the tween was made, it would be halfway
  // from 1 to 2, which is 1.5.
  EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST(EaseTest, EveryEasingStartsAtZeroAndEndsAtOne) {
  // Only the two ends are common to all the curves; OutBack, for one, goes above 1 on the way.
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::OutBack, Ease::InOutSine}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << static_cast<int>(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6) << static_cast<int>(e);
  }
  EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::InOutCubic, 0.5f), 0.5f, 1e-6);
}

TEST_F(TweenTest, CompletionRunsOnceAndCanStartTheNextTween) {
  int firstDone = 0, secondDone = 0;
  Tweens::Scale(*target, {2, 2, 1}, 0.5f)->OnComplete([&] {
    ++firstDone;
    // Adds a tween while the completion of another is being handled. It must wait for the next
    // frame: using this frame's 0.5 s as well would already bring the scale back to 1.
    Tweens::Scale(*target, {1, 1, 1}, 0.5f)->OnComplete([&] { ++secondDone; });
  });
  Tick(1, 0.5f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  Tick(1, 0.5f);
  EXPECT_EQ(secondDone, 1);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  // Further frames must not repeat either completion.
  Tick(5, 0.5f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  auto scaled = Tweens::Scale(*target, {3, 3, 1}, 1.0f);
  Transform& other = GameObject::Create("Other")->transform();
  int unscaledDone = 0;
  Tweens::Scale(other, {3, 3, 1}, 1.0f)->SetUpdate(true).OnComplete([&] { ++unscaledDone; });
  Time::SetTimeScale(0);
  // Two seconds pass in real time, so the unscaled tween of 1 s finishes while the other stays
  // active at its start.
  Tick(4, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  EXPECT_TRUE(scaled->IsActive());
  EXPECT_EQ(unscaledDone, 1);
  EXPECT_FLOAT_EQ(other.localScale().x, 3);

  // At double speed, a frame of 0.5 s covers the whole second of the frozen tween.
  Time::SetTimeScale(2);
  Tick(1, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(), 3);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutCompleting) {
  int done = 0;
  auto tween = Tweens::Scale(*target, {2, 2, 1}, 1.0f);
  tween->OnComplete([&] { ++done; });
  Tick(1, 0.25f);
  // From here on the test reads only the counter and the tween, not target, whose object has been
  // destroyed.
  GameObject::Destroy(&target->gameObject());
  Tick(8, 0.25f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  int done = 0;
  auto killed = Tweens::Scale(*target, {2, 2, 1}, 1.0f);
  killed->OnComplete([&] { ++done; });
  // Killed before its first frame, so the scale is still 1 and stays there.
  killed->Kill();
  Tick(8, 0.25f);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(ScaleX(), 1);

  auto finished = Tweens::Scale(*target, {2, 2, 1}, 1.0f);
  finished->OnComplete([&] { ++done; });
  // Completion happens inside the call: the end value is set and the callback has run without a
  // frame passing.
  finished->Kill(true);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(ScaleX(), 2);
}

TEST_F(TweenTest, KillAllFromACompletionStopsTheRestOfTheFrame) {
  int later = 0;
  // Both tweens end in the same frame and the first was added first. Its completion empties the
  // list while that frame is still being worked through, so the second must not complete.
  Tweens::Add(0.5f, nullptr, [](float) {})->OnComplete([] { Tweens::KillAll(); });
  Tweens::Add(0.5f, nullptr, [](float) {})->OnComplete([&] { ++later; });
  Tick(1, 0.5f);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayPostponesTheStart) {
  Tweens::Scale(*target, {2, 2, 1}, 1.0f)->SetDelay(0.5f).SetEase(Ease::Linear);
  Tick(1, 0.25f);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  // The delay uses up only its part of the frame; the rest goes into the motion.
  Tick(1, 0.75f);  // 0.25 s of delay left, then 0.5 s of motion
  EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
}

}  // namespace
}  // namespace engine
