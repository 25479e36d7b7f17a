/*
 * Schedules calls through performWithDelay on a platform Runtime and counts what the listener
 * receives. Calls collects the argument of each run, runFrames moves the clock on, and the tests
 * then compare the number of entries and their contents. The second test uses the overload that
 * takes a GameContext, whose runtime pointer must be set before anything can be scheduled.
 */
#include "app/delayed_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_context.h"
#include "platform/runtime/runtime.h"

namespace {

struct Calls {
  std::vector<DelayedCallArgument> parameters;
  // The closure keeps a pointer to this object, so the object has to outlive the frames that may
  // fire it.
  DelayedCallListener listener() {
    return [this](const DelayedCallArgument& p) { parameters.push_back(p); };
  }
};

void runFrames(platform::Runtime& runtime, int frames) {
  for (int i = 0; i < frames; ++i) runtime.runFrame();
}

}  // namespace

TEST(DelayedCall, OptionalArgumentsGiveTheCountAndTheParameter) {
  const platform::EventFields table{{"name", std::string("door")}, {"open", true}};
  struct Case {
    const char* what;
    DelayedCallArgument first, second;
    std::size_t runs;  // within 100 frames, at 100 ms each
    DelayedCallArgument parameter;
  } cases[] = {
      {"nothing", {}, {}, 1, {}},
      {"a table alone", table, {}, 1, table},
      {"a text alone", std::string("HERO"), std::string("ignored"), 1, std::string("HERO")},
      {"a flag alone", true, {}, 1, true},
      {"a count and a table", 3.0, table, 3, table},
      {"a count alone", 2.0, {}, 2, {}},
      {"zero: until cancelled", 0.0, std::string("tick"), 16, std::string("tick")},
  };
  for (const Case& c : cases) {
    platform::Runtime runtime;
    Calls calls;
    performWithDelay(runtime.timers(), 100, calls.listener(), c.first, c.second);
    // The endless case fires at 100, 200 and so on up to 1600 ms, which makes its 16 runs.
    runFrames(runtime, 100);  // 1650 ms
    ASSERT_EQ(calls.parameters.size(), c.runs) << c.what;
    for (const auto& parameter : calls.parameters) EXPECT_EQ(parameter, c.parameter) << c.what;
  }
}

TEST(DelayedCall, TheResultCancelsTheCall) {
  platform::Runtime runtime;
  GameContext game;
  EXPECT_EQ(performWithDelay(game, 10, [](const DelayedCallArgument&) {}), 0u);  // no runtime yet
  game.runtime = &runtime;
  Calls calls;
  game.timerStash["blink"] = performWithDelay(game, 50, calls.listener(), 0.0);
  runFrames(runtime, 7);  // fired at 50 and 100 ms
  // A true result shows that the call was still pending; left alone, it would fire again within
  // the next 30 frames.
  EXPECT_TRUE(runtime.timers().cancel(game.timerStash["blink"]));
  runFrames(runtime, 30);
  EXPECT_EQ(calls.parameters.size(), 2u);
}
