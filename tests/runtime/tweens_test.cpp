/*
 * Checks how tweens move their targets over time, and how they end, pause, repeat or stop early. A
 * probe stands in for a real target: the runtime reads start values from it and writes new ones as
 * frames run, and the tests read them back at chosen frames. Virtual time puts frame 30 at 500 ms
 * and frame 60 at 1000 ms, so the expected positions follow from simple fractions. Callbacks
 * record the frame on which they ran through captured locals, which must outlive the frames being
 * run.
 */
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using platform::Runtime;
using platform::TransitionOptions;
using platform::TweenOptions;

namespace {

// A target with every property, that can be made to disappear.
class Probe final : public platform::TweenTarget {
 public:
  bool alive = true;
  // Indexed by the number of the property, so the start values must follow the order of the enum.
  // The tests rely on x starting at 0 and alpha at 1.
  double values[platform::kTweenPropertyCount] = {0, 0, 0, 1, 1, 1, 0};
  // Counts the writes, which shows whether a tween touched the target even when the value written
  // would be the same.
  int sets = 0;

  // Lets a test end the target's life while the object still exists, so its values can be read
  // afterwards.
  bool isAlive() const override { return alive; }
  double get(platform::TweenProperty p) const override { return values[int(p)]; }
  void set(platform::TweenProperty p, double v) override {
    values[int(p)] = v;
    ++sets;
  }
  double x() const { return values[int(platform::TweenProperty::x)]; }
  double alpha() const { return values[int(platform::TweenProperty::alpha)]; }
};

// Runs until the clock's frame reaches `frame` (the frame itself has run once runFrame returns).
void runThrough(Runtime& runtime, std::uint64_t frame) {
  while (runtime.clock().frame() <= frame) runtime.runFrame();
}

}  // namespace

TEST(Tweens, TransitionReachesItsEndOnItsLastFrameAndCompletesOnce) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  int completions = 0;
  std::uint64_t completedOn = 0;
  // With no curve given the movement is linear: half way, x is 50 and alpha has gone from 1 down
  // to 0.5.
  runtime.tweens().to(probe, {.x = 100, .alpha = 0},
                      {.time = 1000, .onComplete = [&] {
                         ++completions;
                         completedOn = runtime.clock().frame();
                       }});
  runThrough(runtime, 30);
  EXPECT_DOUBLE_EQ(probe->x(), 50);
  EXPECT_DOUBLE_EQ(probe->alpha(), 0.5);
  // Frame 59 is at 983 ms, just short of the end, so x is about 98.3 and nothing has completed.
  runThrough(runtime, 59);
  EXPECT_EQ(completions, 0);
  EXPECT_LT(probe->x(), 100);
  // Runs a full second past the end, so a second completion call would be counted.
  runThrough(runtime, 120);
  // Compared exactly, because the last write must be the end value itself and not a rounded result
  // near it.
  EXPECT_EQ(probe->x(), 100);
  EXPECT_EQ(probe->alpha(), 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(completedOn, 60u);
  EXPECT_EQ(runtime.tweens().size(), 0u);
}

TEST(Tweens, StartValuesAreTakenWhenTheDelayEnds) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  // The second move is queued behind the first by its delay, as chained menu turns are.
  runtime.tweens().to(probe, {.x = 100}, {.time = 500});
  std::uint64_t startedOn = 0;
  // Had the start value been read here, x would be 0 and the tween would run from 0 to 0 without
  // moving.
  runtime.tweens().to(probe, {.x = 0},
                      {.time = 500, .delay = 500, .transition = platform::easing::outQuad,
                       .onStart = [&] { startedOn = runtime.clock().frame(); }});
  runThrough(runtime, 30);  // 500 ms: the first has ended at 100, the second starts from there
  EXPECT_EQ(probe->x(), 100);
  EXPECT_EQ(startedOn, 30u);
  runThrough(runtime, 45);  // half of the second: outQuad(0.5) = 0.75 of the way back
  // Frame 45 is at 750 ms, 250 ms into the second move: 100 - 100 * 0.75 = 25.
  EXPECT_DOUBLE_EQ(probe->x(), 25);
  runThrough(runtime, 60);
  EXPECT_EQ(probe->x(), 0);
}

TEST(Tweens, FromStartsAtTheGivenValuesAndEndsWhereTheTargetWas) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  // The value the target holds when from is called becomes the end of the tween; the 0 passed in
  // is only its start.
  probe->values[int(platform::TweenProperty::x)] = 40;
  runtime.tweens().from(probe, {.x = 0}, {.time = 100});
  // Frame 0 alone already puts the target on its start value.
  runtime.runFrame();
  EXPECT_EQ(probe->x(), 0);
  runThrough(runtime, 6);
  EXPECT_EQ(probe->x(), 40);
}

// The four sample times lie in the middle of successive one-second plays. With two reflected plays
// x is 50 on the way out, 50 on the way back, and then rests at 0. A third play carries it out
// again to end at 100. Without reflection each play starts from 0, so two plays end at 100.
TEST(Tweens, ReflectingAndRepeatingPlays) {
  struct Case {
    int repeatCount;
    bool reflect;
    // x at 0.5 s, 1.5 s, 2.5 s and 3.5 s of a 1 s tween from 0 to 100
    double x[4];
    bool completes;
  } cases[] = {
      {0, true, {50, 50, 50, 50}, false},   // endless back and forth
      {0, false, {50, 50, 50, 50}, false},  // endless, jumping back to the start
      {2, true, {50, 50, 0, 0}, true},      // there and back: ends at the start
      {3, true, {50, 50, 50, 100}, true},
      {2, false, {50, 50, 100, 100}, true},
  };
  for (const Case& c : cases) {
    Runtime runtime;
    auto probe = std::make_shared<Probe>();
    bool completed = false;
    runtime.tweens().tween(probe, 1.0, {.x = 100},
                           {.repeatCount = c.repeatCount, .reflect = c.reflect,
                            .onComplete = [&] { completed = true; }});
    const std::uint64_t frames[] = {30, 90, 150, 210};
    for (int i = 0; i < 4; ++i) {
      runThrough(runtime, frames[i]);
      EXPECT_DOUBLE_EQ(probe->x(), c.x[i]) << "repeat " << c.repeatCount << " reflect "
                                           << c.reflect << " at frame " << frames[i];
    }
    // Checked at 3.5 s, after the last play of each limited case; a repeat count of 0 must never
    // complete.
    EXPECT_EQ(completed, c.completes) << "repeat " << c.repeatCount << " reflect " << c.reflect;
  }
}

TEST(Tweens, ReflectedPlaysRunTheCurveBackwards) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  runtime.tweens().tween(probe, 1.0, {.x = 100},
                         {.ease = platform::easing::inQuad, .repeatCount = 0, .reflect = true});
  runThrough(runtime, 15);  // a quarter in: inQuad(0.25)
  EXPECT_DOUBLE_EQ(probe->x(), 6.25);
  // Frame 75 is 0.25 s into the way back, where the curve is read at 1 - 0.25: inQuad(0.75) =
  // 0.5625. Easing the return afresh would give 93.75 instead.
  runThrough(runtime, 75);  // a quarter into the way back: the same curve, mirrored in time
  EXPECT_DOUBLE_EQ(probe->x(), 56.25);
}

TEST(Tweens, PauseAndResumeShiftTheTweenByThePausedTime) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  std::uint64_t completedOn = 0;
  const auto id = runtime.tweens().tween(
      probe, 1.0, {.x = 100}, {.onComplete = [&] { completedOn = runtime.clock().frame(); }});
  // The last frame run was 29, which left x at about 48.3, but the clock already stands at frame
  // 30 when pause is called.
  runThrough(runtime, 29);  // paused at 0.5 s
  ASSERT_TRUE(runtime.tweens().pause(id));
  const double atPause = probe->x();
  runThrough(runtime, 629);
  EXPECT_EQ(probe->x(), atPause);
  // The pause lasted from frame 30 to frame 630, so the end moves by 600 frames, from 60 to 660.
  ASSERT_TRUE(runtime.tweens().resume(id));
  runThrough(runtime, 630);  // where it was paused: half way
  EXPECT_DOUBLE_EQ(probe->x(), 50);
  runThrough(runtime, 700);
  EXPECT_EQ(completedOn, 660u);
}

TEST(Tweens, ATweenMadePausedWaitsForResume) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  const auto id = runtime.tweens().tween(probe, 0.5, {.x = 100}, {.paused = true});
  runThrough(runtime, 100);
  // Not a single write may happen before the resume, not even one of the start value.
  EXPECT_EQ(probe->sets, 0);
  runtime.tweens().resume(id);  // on frame 101
  // Frame 116 comes 15 frames after the resume. That is 250 ms, half of the 0.5 s tween.
  runThrough(runtime, 116);
  EXPECT_DOUBLE_EQ(probe->x(), 50);
}

TEST(Tweens, ATweenWhoseTargetIsGoneDoesNothing) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  bool completed = false;
  const auto id =
      runtime.tweens().to(probe, {.x = 100}, {.time = 100, .onComplete = [&] { completed = true; }});
  // Lets the tween write at least one frame first, so the target disappears in the middle of the
  // movement.
  runtime.runFrame();
  probe->alive = false;
  const int setsBefore = probe->sets;
  // Frame 20 is well past the end at 100 ms. The tween must have been dropped without reporting
  // completion.
  runThrough(runtime, 20);
  EXPECT_EQ(probe->sets, setsBefore);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(runtime.tweens().isActive(id));
}

TEST(Tweens, CancelledTweensStopWithoutCompletion) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  bool completed = false;
  const auto id = runtime.tweens().to(probe, {.x = 100}, {.onComplete = [&] { completed = true; }});
  runThrough(runtime, 10);
  EXPECT_TRUE(runtime.tweens().cancel(id));
  // The id is no longer known after the first cancel, so a second one reports false.
  EXPECT_FALSE(runtime.tweens().cancel(id));
  const double stoppedAt = probe->x();
  runThrough(runtime, 60);
  EXPECT_EQ(probe->x(), stoppedAt);
  EXPECT_FALSE(completed);
}

TEST(Tweens, CompletionCallsMayStartTheNextTweenOnTheSameTarget) {
  Runtime runtime;
  auto probe = std::make_shared<Probe>();
  runtime.tweens().to(probe, {.x = 100}, {.time = 100, .onComplete = [&] {
                                            // Made during frame 6, the new tween counts from that
                                            // frame: it is half way on frame 9 and done on frame
                                            // 12.
                                            runtime.tweens().to(probe, {.x = 0}, {.time = 100});
                                          }});
  runThrough(runtime, 6);
  EXPECT_EQ(probe->x(), 100);
  runThrough(runtime, 9);
  EXPECT_DOUBLE_EQ(probe->x(), 50);
  runThrough(runtime, 12);
  EXPECT_EQ(probe->x(), 0);
}

TEST(Tweens, PlainValuesAreTweenedUntilTheirOwnerReleasesThem) {
  Runtime runtime;
  auto speed = std::make_shared<double>(10);
  runtime.tweens().to(platform::valueTarget(speed), {.value = 0}, {.time = 1000});
  runThrough(runtime, 30);
  EXPECT_DOUBLE_EQ(*speed, 5);
  // Gives up the test's own hold on the number while the tween still has half its way to go.
  speed.reset();
  runThrough(runtime, 90);  // no crash, nothing left running
  EXPECT_EQ(runtime.tweens().size(), 0u);
}
