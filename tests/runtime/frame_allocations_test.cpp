// A steady frame of the runtime (due repeating calls, running tweens, enterFrame) must not
// touch the heap: it runs sixty times a second for the whole game.
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(FrameAllocations, ASteadyFrameAllocatesNothing) {
  platform::Runtime runtime;
  auto value = std::make_shared<double>(0);
  int fired = 0, frames = 0;
  for (int i = 0; i < 50; ++i) {
    runtime.timers().performWithDelay(1, [&](const platform::TimerEvent&) { ++fired; }, 0);
    runtime.tweens().tween(platform::valueTarget(value), 0.5, {.value = 100},
                           {.ease = platform::easing::inOutSine, .repeatCount = 0, .reflect = true});
  }
  runtime.enterFrame.add([&](const platform::FrameEvent&) { ++frames; return false; });
  for (int i = 0; i < 5; ++i) runtime.runFrame();  // reusable buffers reach their size

  const long before = allocations.load();
  for (int i = 0; i < 120; ++i) runtime.runFrame();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(fired, 50 * 124);  // every frame from the first after frame 0
  EXPECT_EQ(frames, 125);
}
