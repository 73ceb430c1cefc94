/*
 * Plays tween timelines on one target object and checks both the values they write and the order
 * in which their callbacks run. Each test builds its tweens or sequence, advances the engine by a
 * number of frames of a given length, then reads the transform, image or canvas group. Callbacks
 * append names to a shared list, so comparing that list checks order, repetition and absence at
 * once. Linear easing is set where a value in mid-run is compared exactly, because the default
 * easing would not give the plain fraction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// The raw pointers refer to one object and its components, made anew for each test; the fixture
// does not delete them itself.
class SequenceTest : public support::EngineFixture {
 protected:
  // The base set-up has to come first, since the objects are created in the engine it prepares.
  void SetUp() override {
    EngineFixture::SetUp();
    object = GameObject::Create("Target");
    target = &object->transform();
    image = object->AddComponent<Image>();
    group = object->AddComponent<CanvasGroup>();
  }
  // Scales x and y to the same value with linear easing, so progress can be read from x alone:
  // from 1 to 2 over one second, half a second gives 1.5. The completion is hooked up only when a
  // name is given.
  TweenPtr ScaleTo(float x, float seconds, const char* done = nullptr) {
    TweenPtr t = Tweens::Scale(*target, {x, x, 1}, seconds);
    t->SetEase(Ease::Linear);
    if (done != nullptr) t->OnComplete([this, done] { events.emplace_back(done); });
    return t;
  }
  // The returned callback holds the fixture and the name pointer, not a copy of the text, so names
  // must outlive the sequence; the string literals used here do.
  std::function<void()> Record(const char* name) {
    return [this, name] { events.emplace_back(name); };
  }
  float ScaleX() const { return target->localScale().x; }

  GameObject* object = nullptr;
  Transform* target = nullptr;
  Image* image = nullptr;
  CanvasGroup* group = nullptr;
  std::vector<std::string> events;
};

// Each animation: halfway (linear) and at its end.
TEST_F(SequenceTest, AnimationsReachTheirHalfwayAndEndValues) {
  // The tween is made by a function rather than stored, so that it is created after the loop has
  // reset the target. Otherwise all the cases would be running together from the first frame.
  struct Case {
    const char* name;
    std::function<TweenPtr()> start;
    std::function<float()> read;
    float half, end;
  };
  const std::vector<Case> cases = {
      {"local move",
       [&] {
         return Tweens::LocalMove(*target, {100, -40, 0}, 1);
       },
       [&] { return target->localPosition().y; }, -20, -40},
      {"anchor move",
       [&] {
         return Tweens::AnchorMove(*target, {60, 0}, 1);
       },
       [&] { return target->anchoredPosition().x; }, 30, 60},
      {"rotate", [&] { return Tweens::Rotate(*target, 90, 1); }, [&] { return target->localRotation(); }, 45,
       90},
      {"graphic fade", [&] { return Tweens::Fade(*image, 0, 1); }, [&] { return image->color().a; }, 0.5f, 0},
      {"group fade", [&] { return Tweens::Fade(*group, 0, 1); }, [&] { return group->alpha(); }, 0.5f, 0},
      {"colour",
       [&] {
         return Tweens::ColorTo(*image, {0, 0, 0, 0.5f}, 1);
       },
       [&] { return image->color().g; }, 0.5f, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from the same state, because an earlier one leaves its end values behind,
    // such as an alpha of 0.
    target->SetLocalPosition({0, 0, 0});
    target->SetLocalRotation(0);
    image->SetColor(Color::white());
    group->SetAlpha(1);
    c.start()->SetEase(Ease::Linear);
    Tick(1, 0.5f);
    EXPECT_NEAR(c.read(), c.half, 1e-4) << c.name;
    // Brings the total to 1.25 s for a tween of 1 s, so the value must stop at its end and not run
    // past it.
    Tick(1, 0.75f);
    EXPECT_FLOAT_EQ(c.read(), c.end) << c.name;
  }
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  // A fade changes the alpha only; the colour tween takes every channel.
  EXPECT_FLOAT_EQ(image->color().a, 0.5f);
  EXPECT_FLOAT_EQ(image->color().r, 0);
}

TEST_F(SequenceTest, GraphicFadeKeepsTheColour) {
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  // The easing is left at its default, as only the value at the end is compared.
  Tweens::Fade(*image, 0.25f, 0.5f);
  Tick(2, 0.5f);
  EXPECT_EQ(image->color(), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
}

// Fade in, hold, fade out, then a callback: the toast's timeline.
TEST_F(SequenceTest, IntervalsDelayWhatFollowsThem) {
  group->SetAlpha(0);
  auto s = Tweens::NewSequence();
  s->Append(Tweens::Fade(*group, 1, 0.2f))
      .AppendInterval(1.2f)
      .Append(Tweens::Fade(*group, 0, 0.6f))
      .AppendCallback(Record("hidden"));
  // 0.2 + 1.2 + 0.6: intervals count towards the length, while a callback adds nothing.
  EXPECT_FLOAT_EQ(s->duration(), 2.0f);
  Tick(2, 0.1f);
  EXPECT_NEAR(group->alpha(), 1, 1e-5);
  Tick(12, 0.1f);  // 1.4 s: the hold is over
  EXPECT_NEAR(group->alpha(), 1, 1e-5);
  // 1.7 s, which is 0.3 s into the fade of 0.6 s, so alpha must lie strictly between its ends.
  Tick(3, 0.1f);
  EXPECT_GT(group->alpha(), 0);
  EXPECT_LT(group->alpha(), 1);
  Tick(2, 0.1f);  // 1.9 s
  EXPECT_TRUE(events.empty());
  EXPECT_GT(group->alpha(), 0);
  // 2.1 s. Going one frame past the end keeps the result from depending on how the sum of many 0.1
  // steps rounds at 2.0.
  Tick(2, 0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"hidden"}));
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_FALSE(s->IsActive());
}

// However large the frame steps, the timeline runs in time order and each tween starts from the
// value the previous one left.
TEST_F(SequenceTest, EventsRunInTimelineOrderAtAnyFrameStep) {
  // The steps range from about 90 frames for the whole timeline to a single frame that jumps over
  // all of it.
  for (float step : {1.0f / 60, 0.25f, 0.7f, 10.0f}) {
    SCOPED_TRACE(step);
    events.clear();
    target->SetLocalScale({1, 1, 1});
    auto s = Tweens::NewSequence();
    // Growth runs from 0 to 0.5 s, the wait to 1.0 s and the second growth to 1.5 s. The callback
    // inserted at 0.1 s is added last but must run first. At 0.5 s the tween's own completion
    // comes before the callback appended after it.
    s->Append(ScaleTo(2, 0.5f, "grown"))
        .AppendCallback(Record("after grow"))
        .AppendInterval(0.5f)
        .AppendCallback(Record("after wait"))
        .Append(ScaleTo(4, 0.5f, "grown more"))
        .InsertCallback(0.1f, Record("early"));
    s->OnComplete(Record("done"));
    float seen = 0;
    // The frame limit turns a sequence that never ends into a failed check instead of a hanging
    // test.
    for (int frame = 0; s->IsActive() && frame < 1000; ++frame) {
      Tick(1, step);
      seen = ScaleX();
      if (s->IsActive() && s->position() <= 1.0f) {
        EXPECT_LE(seen, 2.0f + 1e-4f);  // the second growth waits for the interval
      }
    }
    EXPECT_FALSE(s->IsActive());
    EXPECT_FLOAT_EQ(seen, 4);
    EXPECT_EQ(events,
              (std::vector<std::string>{"early", "grown", "after grow", "after wait", "grown more", "done"}));
  }
}

TEST_F(SequenceTest, SecondTweenStartsFromWhereTheFirstEndedInOneStep) {
  auto s = Tweens::NewSequence();
  // The second tween must take 2 as its start, though the scale was still 1 when both were made
  // and no frame ended between them. Starting from 1 would give 2 here.
  s->Append(ScaleTo(2, 0.5f)).Append(ScaleTo(3, 1));
  Tick(1, 1.0f);  // 0.5 s into the second tween, which goes from 2 to 3
  EXPECT_FLOAT_EQ(ScaleX(), 2.5f);
}

TEST_F(SequenceTest, JoinRunsAlongsideTheLastAppended) {
  auto s = Tweens::NewSequence();
  auto move = Tweens::LocalMove(*target, {100, 0, 0}, 1);
  move->SetEase(Ease::Linear);
  // Join starts at 0.5 s, together with the move, and Insert at the absolute time 0. The move ends
  // last, at 1.5 s, so neither of them lengthens the sequence.
  s->AppendInterval(0.5f).Append(move).Join(ScaleTo(2, 0.5f, "scaled")).Insert(0, ScaleTo(1, 0.25f));
  EXPECT_FLOAT_EQ(s->duration(), 1.5f);
  Tick(1, 0.5f);
  EXPECT_FLOAT_EQ(target->localPosition().x, 0);
  Tick(1, 0.5f);
  // At 1.0 s the move is half done, while the joined scale of 0.5 s has just finished.
  EXPECT_FLOAT_EQ(target->localPosition().x, 50);
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"scaled"}));
}

TEST_F(SequenceTest, KillStopsEverythingWithoutCompleting) {
  auto s = Tweens::NewSequence();
  s->Append(ScaleTo(2, 1, "grown")).AppendCallback(Record("callback"));
  s->OnComplete(Record("done"));
  Tick(1, 0.5f);
  s->Kill();
  Tick(10, 0.5f);
  EXPECT_TRUE(events.empty());
  // The scale keeps the value of the last frame before the kill, halfway from 1 to 2.
  EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, KillWithCompletionRunsTheRestInOrder) {
  auto s = Tweens::NewSequence();
  s->Append(ScaleTo(2, 1, "grown")).AppendCallback(Record("callback")).Append(ScaleTo(3, 1, "grown more"));
  s->OnComplete(Record("done"));
  Tick(1, 0.5f);
  // The remaining steps run inside this call: no frame follows, yet all four events and the final
  // scale are checked straight after it.
  s->Kill(true);
  EXPECT_EQ(events, (std::vector<std::string>{"grown", "callback", "grown more", "done"}));
  EXPECT_FLOAT_EQ(ScaleX(), 3);
}

TEST_F(SequenceTest, KillByTargetStopsOnlyThatProperty) {
  Tweens::Scale(*target, {2, 2, 1}, 1);
  auto move = Tweens::LocalMove(*target, {10, 0, 0}, 1);
  move->OnComplete(Record("moved"));
  EXPECT_TRUE(Tweens::IsTweening(target, TweenProperty::Position));
  EXPECT_EQ(Tweens::Kill(target, TweenProperty::Position), 1u);
  EXPECT_FALSE(Tweens::IsTweening(target, TweenProperty::Position));
  EXPECT_TRUE(Tweens::IsTweening(target, TweenProperty::Scale));
  Tick(3, 0.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  // The move was killed before its first frame, so it never wrote a position.
  EXPECT_FLOAT_EQ(target->localPosition().x, 0);

  Tweens::Rotate(*target, 30, 1);
  Tweens::Fade(*image, 0, 1);
  EXPECT_EQ(Tweens::Kill(target, TweenProperty::Custom, true), 1u);  // all of the transform's, completed
  EXPECT_FLOAT_EQ(target->localRotation(), 30);
  // The fade's target is the image, not the transform, so killing by the transform leaves it
  // running although both sit on the same object.
  EXPECT_TRUE(Tweens::IsTweening(image));
}

TEST_F(SequenceTest, RestartReplaysATweenFromItsStart) {
  int done = 0;
  auto t = ScaleTo(2, 1);
  t->OnComplete([&] { ++done; });
  // 1.2 s in all, enough to finish the tween of 1 s.
  Tick(2, 0.6f);
  ASSERT_EQ(done, 1);
  t->Restart();
  EXPECT_FLOAT_EQ(ScaleX(), 1);  // back at its start at once
  Tick(1, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(), 1.5f);
  t->Restart();  // also in the middle of a run
  Tick(1, 0.25f);
  // A restart in mid-run goes back to the original start of 1. Taking the current 1.5 as the start
  // would give 1.625.
  EXPECT_FLOAT_EQ(ScaleX(), 1.25f);
  Tick(1, 1);
  // The interrupted run does not count: one completion from before the first restart and one from
  // the last run.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartReplaysASequenceWithItsCallbacks) {
  group->SetAlpha(0);
  auto s = Tweens::NewSequence();
  auto fadeIn = Tweens::Fade(*group, 1, 0.5f);
  fadeIn->SetEase(Ease::Linear);
  s->Append(ScaleTo(2, 0.5f)).Append(fadeIn).AppendCallback(Record("shown"));
  s->OnComplete(Record("done"));
  Tick(1, 2);
  ASSERT_EQ(events, (std::vector<std::string>{"shown", "done"}));
  s->Restart();
  EXPECT_FLOAT_EQ(ScaleX(), 1);  // every target as before the sequence
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  Tick(1, 0.75f);
  // At 0.75 s the scale has finished and the fade is 0.25 s into its 0.5 s, hence an alpha of 0.5.
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  Tick(1, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "done", "shown", "done"}));
  // A killed sequence can be replayed as well.
  s->Kill();
  s->Restart();
  Tick(1, 2);
  // The third run adds "shown" and "done" to the four events already recorded.
  EXPECT_EQ(events.size(), 6u);
}

TEST_F(SequenceTest, UnscaledSequencesIgnoreATimeScaleOfZero) {
  auto scaled = Tweens::NewSequence();
  scaled->AppendInterval(0.5f).AppendCallback(Record("scaled"));
  auto unscaled = Tweens::NewSequence();
  unscaled->AppendInterval(0.5f).AppendCallback(Record("unscaled"));
  unscaled->SetUpdate(true);
  Time::SetTimeScale(0);
  // One second of real time: the unscaled interval of 0.5 s passes, while the scaled sequence
  // receives no time at all.
  Tick(2, 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"unscaled"}));
  Time::SetTimeScale(1);
  Tick(1, 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(SequenceTest, ATargetDestroyedMidwaySkipsItsTweenOnly) {
  GameObject* other = GameObject::Create("Other");
  auto s = Tweens::NewSequence();
  s->Append(Tweens::Scale(other->transform(), {2, 2, 1}, 1)).AppendCallback(Record("after"));
  Tick(1, 0.5f);
  GameObject::Destroy(other);
  // The sequence keeps its own time after the target is gone, so the callback at 1 s still runs.
  Tick(4, 0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"after"}));
}

TEST_F(SequenceTest, ACallbackMayKillItsSequence) {
  auto s = Tweens::NewSequence();
  // The lambda refers to the local variable s, which has to stay alive until the frames below have
  // run.
  s->AppendCallback([&] { s->Kill(); }).AppendCallback(Record("never"));
  s->OnComplete(Record("done"));
  // Both callbacks are due at time 0, so the kill must take effect within the same frame to hold
  // back the second one and the completion.
  Tick(2);
  EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, ATweenBelongsToOneSequence) {
  auto t = ScaleTo(2, 1);
  auto first = Tweens::NewSequence();
  auto second = Tweens::NewSequence();
  first->Append(t);
  // Capture begins after the first append, so the one error counted comes from the second.
  LogCapture log;
  second->Append(t);
  EXPECT_EQ(log.Errors().size(), 1u);
  // The refused tween adds no length to the second sequence.
  EXPECT_FLOAT_EQ(second->duration(), 0);
  Tick(1, 0.5f);
  EXPECT_FLOAT_EQ(ScaleX(), 1.5f);  // driven once a frame, by its own sequence
}

}  // namespace
}  // namespace engine
