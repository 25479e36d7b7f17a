// stash: pending delayed calls, transitions and tweens kept under a name of the caller's
// choice (the registries `timerStash`, `transitionStash`, `gtStash`), so that they can be
// found again and cancelled together.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/runtime/timers.h"
#include "platform/runtime/tweens.h"

template <class Id>
using Stash = std::map<std::string, Id, std::less<>>;

// Cancels everything in the stash (entries that already ended are skipped) and empties it.
void cancelStashed(Stash<platform::TimerId>& stash, platform::Timers& timers);
void cancelStashed(Stash<platform::TweenId>& stash, platform::Tweens& tweens);
