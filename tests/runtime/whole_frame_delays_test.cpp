#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/runtime.h"

namespace {

// A delay of a whole number of frames ends exactly that many frames after it was made, on
// whatever frame it was made: frame times are only nearly multiples of 1000/60.
TEST(WholeFrameDelays, EndExactlyThatManyFramesLaterFromAnyStartFrame) {
  platform::Runtime runtime;
  for (int round = 0; round < 300; ++round) {
    const std::uint64_t start = runtime.clock().frame();
    std::optional<std::uint64_t> fired, completed;
    runtime.timers().performWithDelay(200, [&](const platform::TimerEvent&) { fired = runtime.clock().frame(); });
    auto value = std::make_shared<double>(0);
    runtime.tweens().tween(platform::valueTarget(value), 0.7, {.value = 1},
                           {.delay = 0.3, .onComplete = [&] { completed = runtime.clock().frame(); }});
    for (int i = 0; i <= 60 + round % 7; ++i) runtime.stepLogic();  // the next start shifts
    ASSERT_EQ(fired, start + 12) << "200 ms made on frame " << start;
    ASSERT_EQ(completed, start + 60) << "0.3 s + 0.7 s made on frame " << start;
  }
}

}  // namespace
