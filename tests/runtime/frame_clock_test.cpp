#include "platform/runtime/frame_clock.h"

#include <gtest/gtest.h>

using platform::ClockMode;
using platform::FrameClock;

TEST(FrameClock, VirtualFramesAreExactlyASixtiethOfASecondApart) {
  FrameClock clock;
  for (int i = 0; i < 3600; ++i) clock.advance();
  EXPECT_EQ(clock.timeMs(), 60000.0);  // no drift after a minute of frames
  EXPECT_EQ(FrameClock::frameTimeMs(3), 50.0);
  EXPECT_EQ(clock.framesDue(123456.0), 1);
}

TEST(FrameClock, RealTimeRunsFixedStepsAndBoundsTheCatchUp) {
  FrameClock clock(ClockMode::realTime);
  struct Step {
    double wallMs;
    int due;
  } steps[] = {
      {1000.0, 1},          // the first reading starts the count
      {1010.0, 0},          // less than a frame
      {1020.0, 1},          // 20 ms: one step, 3.3 ms carried over
      {1020.0 + 100, 6},    // 103.3 ms of backlog: six steps
      {1120.0 + 10000, 10},  // a long stall: capped, the rest dropped
      {11125.0, 0},         // the dropped backlog does not come back
      {11000.0, 0},         // a clock stepping back adds nothing
      {11017.0, 1},
  };
  for (const Step& step : steps) EXPECT_EQ(clock.framesDue(step.wallMs), step.due) << step.wallMs;
}
