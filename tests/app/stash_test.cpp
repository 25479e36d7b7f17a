/*
 * Fills a GameContext's timer and tween stashes, cancels both with cancelStashed, and checks that
 * nothing in them runs on. The stashes hold only handles, so the matching timers or tweens object
 * has to be passed along.
 */
#include "app/stash.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/game_context.h"
#include "platform/runtime/runtime.h"

TEST(Stash, CancellingAStashStopsEverythingInItAndEmptiesIt) {
  platform::Runtime runtime;
  GameContext game;
  int fired = 0;
  auto value = std::make_shared<double>(0);
  game.timerStash["removeBody"] = runtime.timers().performWithDelay(10, [&](const platform::TimerEvent&) { ++fired; });
  game.timerStash["alreadyOver"] = runtime.timers().performWithDelay(0, [&](const platform::TimerEvent&) { ++fired; });
  game.gtStash["pulse"] = runtime.tweens().tween(platform::valueTarget(value), 1, {.value = 1});
  runtime.runFrame();  // "alreadyOver" has run; the others are pending
  // The stash still names the finished "alreadyOver", so cancelling has to cope with a timer that
  // is gone.
  cancelStashed(game.timerStash, runtime.timers());
  cancelStashed(game.gtStash, runtime.tweens());
  const double valueAtCancel = *value;
  // Far beyond the 10 ms of "removeBody": had it survived, fired would be 2.
  for (int i = 0; i < 90; ++i) runtime.runFrame();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(*value, valueAtCancel);
  EXPECT_TRUE(game.timerStash.empty());
  EXPECT_TRUE(game.gtStash.empty());
  EXPECT_EQ(runtime.timers().size() + runtime.tweens().size(), 0u);
}
