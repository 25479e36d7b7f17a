/*
 * Checks on which frame each timer fires, and in what order the runtime does its work within a
 * frame. The tests drive the runtime frame by frame and record frame numbers or names from inside
 * the callbacks. In virtual time frame n stands at n * 1000 / 60 ms, so the expected frames can be
 * worked out exactly. The last test feeds wall-clock readings to a real-time runtime instead.
 */
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Runtime;
using platform::TimerEvent;
using platform::TimerId;

namespace {

// Runs frames up to and including `frame`.
void runUntilFrame(Runtime& runtime, std::uint64_t frame) {
  while (runtime.clock().frame() <= frame) runtime.runFrame();
}

// The callback refers to the local vector and to the runtime. An endless timer is still there on
// return, so the caller must not run further frames on that runtime.
std::vector<std::uint64_t> firingFrames(Runtime& runtime, double delayMs, int iterations,
                                        std::uint64_t lastFrame) {
  std::vector<std::uint64_t> frames;
  runtime.timers().performWithDelay(
      delayMs, [&](const TimerEvent&) { frames.push_back(runtime.clock().frame()); }, iterations);
  runUntilFrame(runtime, lastFrame);
  return frames;
}

}  // namespace

// A call runs on the first frame whose time is not below its due time. A delay of 16.7 ms misses
// frame 1 at 16.67 ms and waits for frame 2 at 33.3 ms. Repeats of 100 ms fall due at 100, 200 and
// 300 ms, which are frames 6, 12 and 18.
TEST(Timers, FireOnTheFirstFrameThatReachesTheirDueTime) {
  struct Case {
    double delayMs;
    int iterations;
    std::vector<std::uint64_t> frames;  // up to frame 60
  } cases[] = {
      {0, 1, {0}},                // made before the frame ran: due at once
      {1, 1, {1}},
      {16.6, 1, {1}},
      {16.7, 1, {2}},             // 1000/60 is just below 16.7
      {100, 1, {6}},              // frame 6 is at exactly 100 ms
      {1000, 1, {60}},
      {100, 3, {6, 12, 18}},      // repeats count from the previous due time: no drift
      {1, 3, {1, 2, 3}},          // at most once a frame
      {250, 0, {15, 30, 45, 60}},  // 0: until cancelled
      {-5, 1, {0}},               // a negative delay is none
  };
  for (const Case& c : cases) {
    // A new runtime for each case starts again at frame 0, so the frame numbers in the table can
    // be read as they stand.
    Runtime runtime;
    EXPECT_EQ(firingFrames(runtime, c.delayMs, c.iterations, 60), c.frames)
        << "delay " << c.delayMs << " iterations " << c.iterations;
  }
}

TEST(Timers, DueCallsRunByDueTimeThenCreation) {
  Runtime runtime;
  std::vector<std::string> order;
  auto add = [&](double delay, std::string name) {
    // The name is copied into the callback because the parameter is gone by the time the timer
    // fires; order outlives the frames and is held by reference.
    runtime.timers().performWithDelay(delay, [&order, name](const TimerEvent&) { order.push_back(name); });
  };
  add(30, "late");
  add(20, "early");
  add(30, "late-second");
  add(25, "middle");
  runUntilFrame(runtime, 2);  // all four are due on frame 2 (33.3 ms)
  // Due times decide first, at 20, 25 and 30 ms. The two timers at 30 ms keep the order in which
  // they were made.
  EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "late", "late-second"}));
}

TEST(Timers, ListenersMayCancelPauseAndMakeTimersWhileCallsRun) {
  Runtime runtime;
  auto& timers = runtime.timers();
  std::vector<std::string> calls;
  // Declared first so that the callbacks can capture them; the ids are filled in before any frame
  // runs.
  TimerId second = 0, endless = 0;
  timers.performWithDelay(10, [&](const TimerEvent&) {
    calls.push_back("first");
    timers.cancel(second);  // due on the same frame, it must not run
    // Even with no delay, a timer made inside a call does not run on the same frame: it is missing
    // from the list after frame 1.
    timers.performWithDelay(0, [&](const TimerEvent&) { calls.push_back("made-inside"); });
  });
  second = timers.performWithDelay(10, [&](const TimerEvent&) { calls.push_back("second"); });
  endless = timers.performWithDelay(10, [&](const TimerEvent& event) {
    calls.push_back("endless-" + std::to_string(event.count));
    if (event.count == 3) timers.cancel(endless);  // cancelling itself from inside
  }, 0);

  runUntilFrame(runtime, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "endless-1"}));
  runUntilFrame(runtime, 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "endless-1", "made-inside", "endless-2",
                                             "endless-3"}));
  EXPECT_EQ(timers.size(), 0u);
  EXPECT_FALSE(timers.cancel(second));
}

TEST(Timers, PauseAndResumeShiftTheScheduleByThePausedTime) {
  Runtime runtime;
  std::vector<std::uint64_t> frames;
  const TimerId id = runtime.timers().performWithDelay(
      1000, [&](const TimerEvent&) { frames.push_back(runtime.clock().frame()); }, 0);
  // The clock now stands at frame 90, or 1500 ms, and the next call was due at 2000 ms. That
  // leaves 500 ms, or 30 frames, to wait.
  runUntilFrame(runtime, 89);  // fired at 60; paused half way to the next call
  ASSERT_TRUE(runtime.timers().pause(id));
  EXPECT_FALSE(runtime.timers().pause(id));
  EXPECT_TRUE(runtime.timers().isPaused(id));
  runUntilFrame(runtime, 689);  // ten seconds paused: nothing fires
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{60}));
  // Resumed at frame 690: the 30 frames left lead to 720, and the next full second to 780.
  ASSERT_TRUE(runtime.timers().resume(id));
  runUntilFrame(runtime, 800);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{60, 720, 780}));
}

TEST(Runtime, RunsTimersThenEnterFrameThenPhysicsThenDrawing) {
  Runtime runtime;
  std::vector<std::string> order;
  runtime.timers().performWithDelay(0, [&](const TimerEvent&) { order.push_back("timer"); });
  auto step = [&](const char* name) {
    return [&order, name](const platform::FrameEvent& e) {
      order.push_back(std::string(name) + "@" + std::to_string(e.frame) + ":" +
                      std::to_string(static_cast<int>(e.time)));
      return false;
    };
  };
  // Added in the reverse of the expected order, so the result can only come from the runtime's own
  // sequence.
  runtime.draw.add(step("draw"));
  runtime.physicsStep.add(step("physics"));
  runtime.enterFrame.add(step("enterFrame"));
  runtime.runFrame();
  runtime.runFrame();
  runtime.runFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "enterFrame@0:0", "physics@0:0", "draw@0:0",
                                             "enterFrame@1:16", "physics@1:16", "draw@1:16",
                                             "enterFrame@2:33", "physics@2:33", "draw@2:33"}));
  EXPECT_EQ(runtime.now(), 50.0);  // exactly three frames of 1000/60 ms
}

TEST(Runtime, VirtualSystemTimeCountsFromAFixedMoment) {
  Runtime runtime;
  runtime.setVirtualSystemTimeAtStart(1000);
  for (int i = 0; i < 150; ++i) runtime.runFrame();  // 2.5 s
  // 150 frames are 2.5 s, and the half second is dropped: 1000 + 2.5 gives 1002.
  EXPECT_EQ(runtime.systemTimeSeconds(), 1002);
  Runtime realTime(platform::ClockMode::realTime);
  EXPECT_GT(realTime.systemTimeSeconds(), 1600000000);
}

TEST(Runtime, ARealTimeHostRunsTheDueStepsAndDrawsOnce) {
  Runtime runtime(platform::ClockMode::realTime);
  int inputs = 0, steps = 0, draws = 0;
  runtime.enterFrame.add([&](const platform::FrameEvent&) { ++steps; return false; });
  runtime.draw.add([&](const platform::FrameEvent&) { ++draws; return false; });
  auto deliver = [&] { ++inputs; };
  // The first reading only starts the count, yet one frame runs at once so that there is something
  // to draw.
  EXPECT_EQ(runtime.runDueFrames(0, deliver), 1);
  EXPECT_EQ(runtime.runDueFrames(5, deliver), 0);   // a faster display: nothing due yet
  // 55 ms have passed since the first reading. Three steps of 16.67 ms fit into that, and the
  // remaining 5 ms are carried over.
  EXPECT_EQ(runtime.runDueFrames(55, deliver), 3);  // a slow frame: logic catches up
  // Input is delivered once for each call that has frames due, not once per step: the calls at 0
  // and 55 ms count, the one at 5 ms does not. Drawing follows the same rule.
  EXPECT_EQ(inputs, 2);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(draws, 2);
  EXPECT_EQ(runtime.now(), 4 * platform::FrameClock::kFrameMs);
}
