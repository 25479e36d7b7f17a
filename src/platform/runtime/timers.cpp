#include "platform/runtime/timers.h"

#include <algorithm>
#include <cmath>

namespace platform {

Timers::~Timers() = default;

TimerId Timers::performWithDelay(double delayMs, Listener listener, int iterations) {
  if (!(delayMs > 0)) delayMs = 0;  // negative and NaN delays fire on the next frame
  auto timer = std::make_unique<Timer>();
  timer->delayMs = delayMs;
  timer->dueMs = clock_.timeMs() + delayMs;
  timer->iterations = std::max(iterations, 0);
  timer->listener = std::move(listener);
  return timers_.add(std::move(timer));
}

void Timers::runDue() {
  const double now = clock_.timeMs();
  due_.clear();
  for (std::size_t i = 0; i < timers_.count(); ++i) {
    Timer& timer = timers_[i];
    if (!timer.finished && !timer.paused && timer.dueMs <= now + FrameClock::kTimeSlackMs) due_.push_back(&timer);
  }
  if (due_.empty()) return;
  std::sort(due_.begin(), due_.end(),
            [](const Timer* a, const Timer* b) { return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a->id < b->id; });

  timers_.beginRun();
  // Listeners may make, cancel or pause timers (themselves included) while this runs; the
  // Timer objects stay alive until the run ends after the last listener returned.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    Timer* timer = due_[i];
    if (timer->finished || timer->paused) continue;
    ++timer->count;
    if (timer->iterations > 0 && timer->count >= timer->iterations)
      timer->finished = true;
    else
      timer->dueMs += timer->delayMs;
    const TimerEvent event{timer->id, timer->count, now};
    timer->listener(event);
  }
  timers_.endRun();
}

}  // namespace platform
