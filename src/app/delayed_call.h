// delayed_call: the one way the game schedules a call for later.
//
// performWithDelay(delay ms, listener, first, second): when `first` is a number it is the
// iteration count (0: until cancelled) and `second` is the parameter; otherwise the call runs
// once and `first` is the parameter. The listener receives that parameter, not the timer
// event. The result cancels the call (runtime.timers().cancel).
#pragma once
#include <functional>
#include <variant>

#include "platform/runtime/event.h"
#include "platform/runtime/timers.h"

struct GameContext;

using DelayedCallArgument =
    std::variant<std::monostate, bool, double, std::string, platform::ObjectHandle, platform::EventFields>;
using DelayedCallListener = std::function<void(const DelayedCallArgument& parameter)>;

platform::TimerId performWithDelay(platform::Timers& timers, double delayMs, DelayedCallListener listener,
                                   DelayedCallArgument first = {}, DelayedCallArgument second = {});

// The same on the game's runtime; does nothing (answers 0) before startGame gave it one.
platform::TimerId performWithDelay(GameContext& game, double delayMs, DelayedCallListener listener,
                                   DelayedCallArgument first = {}, DelayedCallArgument second = {});

// The chained steps' form (start-up, loading a world): `step(game)` after delayMs, once.
platform::TimerId performStepWithDelay(GameContext& game, double delayMs, void (*step)(GameContext&));
