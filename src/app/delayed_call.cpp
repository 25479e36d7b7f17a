/*
 * Turns the game's delayed calls into platform timers: the two optional arguments are sorted into
 * a run count and a parameter, and the parameter travels inside the timer's closure. The overloads
 * on the game context end in the one that takes the timers.
 */
#include "app/delayed_call.h"

#include <cmath>
#include <limits>

#include "app/game_context.h"
#include "platform/runtime/runtime.h"

platform::TimerId performWithDelay(platform::Timers& timers, double delayMs, DelayedCallListener listener,
                                   DelayedCallArgument first, DelayedCallArgument second) {
  int iterations = 1;
  const bool countGiven = std::holds_alternative<double>(first);
  if (countGiven) {
    // A count that is no whole number of runs (negative, NaN) means "until cancelled", as 0.
    const double whole = std::trunc(std::get<double>(first));
    // 2.9 runs twice, while 0.5 truncates to 0 and so repeats until cancelled. The upper bound
    // keeps the cast to int defined: 3e9 also becomes 0.
    iterations = whole >= 1 && whole <= std::numeric_limits<int>::max() ? int(whole) : 0;
  }
  DelayedCallArgument parameter = countGiven ? std::move(second) : std::move(first);
  return timers.performWithDelay(
      delayMs,
      [listener = std::move(listener), parameter = std::move(parameter)](const platform::TimerEvent&) {
        listener(parameter);
      },
      iterations);
}

platform::TimerId performWithDelay(GameContext& game, double delayMs, DelayedCallListener listener,
                                   DelayedCallArgument first, DelayedCallArgument second) {
  if (!game.runtime) return 0;
  return performWithDelay(game.runtime->timers(), delayMs, std::move(listener), std::move(first), std::move(second));
}

// The closure holds `game` by reference, so the context must still exist when the timer fires.
platform::TimerId performStepWithDelay(GameContext& game, double delayMs, void (*step)(GameContext&)) {
  return performWithDelay(game, delayMs, [&game, step](const DelayedCallArgument&) { step(game); });
}
