/*
 * Each overload cancels by stored id before clearing, because clearing first would lose the ids.
 */
#include "app/stash.h"

void cancelStashed(Stash<platform::TimerId>& stash, platform::Timers& timers) {
  for (const auto& [name, id] : stash) timers.cancel(id);
  stash.clear();
}

void cancelStashed(Stash<platform::TweenId>& stash, platform::Tweens& tweens) {
  for (const auto& [name, id] : stash) tweens.cancel(id);
  stash.clear();
}
