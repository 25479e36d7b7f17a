// Connections end what they own when they go, and never reach a source that went first.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/runtime/connection.h"
#include "platform/runtime/event.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/signal.h"
#include "platform/runtime/tweens.h"

namespace {

TEST(Connection, EndsItsListenerWhenItGoesOrIsMovedOver) {
  platform::Signal<int> signal;
  int heard = 0;
  // The optional lets the test destroy this connection at a chosen moment. The listener uses the
  // comma operator to count first and then return false.
  std::optional<platform::Connection> kept = signal.connect([&](int) { return ++heard, false; });
  platform::Connection other = signal.connect([&](int) { return heard += 10, false; });
  signal.emit(1);
  EXPECT_EQ(heard, 11);
  // Assigning over a live connection first ends the listener it held. From here an emit adds 1 and
  // no longer 10.
  other = std::move(*kept);  // the second listener ends, the first moves on
  // Destroys the moved-from connection, which owns nothing any more. If it still ended the first
  // listener, heard would stay at 11.
  kept.reset();
  signal.emit(1);
  EXPECT_EQ(heard, 12);
  other.disconnect();
  signal.emit(1);
  EXPECT_EQ(heard, 12);
  EXPECT_TRUE(signal.empty());
}

TEST(Connection, OutlivingItsSourceIsHarmless) {
  // Declared outside the block so that they are destroyed after the signal, dispatcher and runtime
  // they came from.
  platform::Connection listener, named, timer, tween;
  {
    auto signal = std::make_unique<platform::Signal<int>>();
    platform::EventDispatcher events;
    platform::Runtime runtime;
    listener = signal->connect([](int) { return false; });
    named = events.connect("ping", [](const platform::Event&) { return false; });
    timer = runtime.timers().connection(runtime.timers().performWithDelay(100, [](const platform::TimerEvent&) {}));
    EXPECT_TRUE(listener && named && timer);
  }
  // A connection turns false by itself once its source is gone, without a call to disconnect.
  EXPECT_FALSE(listener || named || timer);
  listener.disconnect();  // the sources are gone: nothing to reach
}

TEST(Connection, TimersAndTweensAreCancelledWithTheirOwner) {
  platform::Runtime runtime;
  int fired = 0;
  {
    platform::Connection timer = runtime.timers().connection(
        runtime.timers().performWithDelay(10, [&](const platform::TimerEvent&) { ++fired; }));
    // Declared before the tween's connection and so destroyed after it: the connection goes while
    // its target value still exists.
    auto value = std::make_shared<double>(0);
    platform::Connection tween =
        runtime.tweens().connection(runtime.tweens().to(platform::valueTarget(value), {.value = 1}));
    EXPECT_EQ(runtime.tweens().size(), 1u);
  }
  // Frames 0 to 4 reach about 67 ms, well past the timer's 10 ms, so a timer that had survived
  // would have fired.
  for (int i = 0; i < 5; ++i) runtime.runFrame();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(runtime.timers().size(), 0u);
  EXPECT_EQ(runtime.tweens().size(), 0u);
}

}  // namespace
