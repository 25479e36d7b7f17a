/*
 * Keeps a list of timers and calls those whose time has come in runDue(). Cancelling or finishing
 * a timer sets a flag, and compact() erases flagged timers when no runDue() is active, so the raw
 * pointers in due_ stay valid while listeners change the list.
 */
#include "platform/timers.h"

#include <algorithm>
#include <cmath>

namespace platform {

Timers::~Timers() = default;

TimerId Timers::performWithDelay(double delayMs, Listener listener, int iterations) {
  if (!(delayMs > 0)) delayMs = 0;  // negative and NaN delays fire on the next frame
  auto timer = std::make_unique<Timer>();
  timer->id = nextId_++;
  timer->delayMs = delayMs;
  timer->dueMs = clock_.timeMs() + delayMs;
  timer->iterations = std::max(iterations, 0);
  timer->listener = std::move(listener);
  timers_.push_back(std::move(timer));
  return timers_.back()->id;
}

Timers::Timer* Timers::find(TimerId id) const {
  for (const auto& timer : timers_)
    if (timer->id == id) return timer->finished ? nullptr : timer.get();
  return nullptr;
}

bool Timers::cancel(TimerId id) {
  Timer* timer = find(id);
  if (!timer) return false;
  timer->finished = true;
  compact();
  return true;
}

bool Timers::pause(TimerId id) {
  Timer* timer = find(id);
  if (!timer || timer->paused) return false;
  timer->paused = true;
  timer->pausedAtMs = clock_.timeMs();
  return true;
}

bool Timers::resume(TimerId id) {
  Timer* timer = find(id);
  if (!timer || !timer->paused) return false;
  timer->paused = false;
  // Keeps the remaining wait: due at 1000, paused at 800 and resumed at 1500 gives 1700, still 200
  // away.
  timer->dueMs += clock_.timeMs() - timer->pausedAtMs;
  return true;
}

bool Timers::isPaused(TimerId id) const {
  const Timer* timer = find(id);
  return timer && timer->paused;
}

void Timers::cancelAll() {
  for (auto& timer : timers_) timer->finished = true;
  compact();
}

std::size_t Timers::size() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->finished; }));
}

void Timers::runDue() {
  const double now = clock_.timeMs();
  due_.clear();
  for (const auto& timer : timers_)
    if (!timer->finished && !timer->paused && timer->dueMs <= now) due_.push_back(timer.get());
  if (due_.empty()) return;
  std::sort(due_.begin(), due_.end(), [](const Timer* a, const Timer* b) {
    // Equal due times run in order of creation, since ids grow.
    return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a->id < b->id;
  });

  ++running_;
  // Listeners may make, cancel or pause timers (themselves included) while this runs; the
  // Timer objects stay alive until compact() after the last listener returned.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    Timer* timer = due_[i];
    // An earlier listener in this pass may have cancelled or paused it.
    if (timer->finished || timer->paused) continue;
    ++timer->count;
    // The next due time counts from the old one, not from now: a 100 ms timer due at 100 but run
    // at 116 is next due at 200. A repeating timer fires once per pass, however late it is.
    if (timer->iterations > 0 && timer->count >= timer->iterations)
      timer->finished = true;
    else
      timer->dueMs += timer->delayMs;
    const TimerEvent event{timer->id, timer->count, now};
    timer->listener(event);
  }
  --running_;
  compact();
}

void Timers::compact() {
  if (running_ > 0) return;
  std::erase_if(timers_, [](const auto& timer) { return timer->finished; });
}

}  // namespace platform
