// timers: delayed calls on the platform clock.
//
// A delayed call runs its listener `delayMs` after it was made, then again every `delayMs`
// until its iteration count is used up (0: until cancelled). It fires on the first frame whose
// time has reached its due time, at most once a frame; the next due time is counted from the
// previous one, so a repeating call does not drift. Calls due on the same frame run by due
// time, then in the order they were made. A call made while calls are running waits for the
// next frame. Pausing stops the schedule; resuming shifts it by exactly the paused time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/connection.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/schedule.h"

namespace platform {

using TimerId = std::uint64_t;  // 0 is never a timer

struct TimerEvent {
  TimerId source = 0;
  int count = 0;    // how many times it has fired, this one included
  double time = 0;  // the frame's time in ms since start
};

class Timers {
 public:
  using Listener = std::function<void(const TimerEvent&)>;

  explicit Timers(const FrameClock& clock) : clock_(clock) {}
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  TimerId performWithDelay(double delayMs, Listener listener, int iterations = 1);
  // Hands a timer to an owner: the connection cancels it when it goes.
  [[nodiscard]] Connection connection(TimerId id) {
    return {lifetime_.token(), [this, id] { cancel(id); }};
  }

  // Each answers false for an unknown or finished timer.
  bool cancel(TimerId id) { return timers_.cancel(id); }
  bool pause(TimerId id) { return timers_.pause(id, clock_.timeMs()); }
  bool resume(TimerId id) { return timers_.resume(id, clock_.timeMs()); }

  bool isActive(TimerId id) const { return timers_.find(id) != nullptr; }
  bool isPaused(TimerId id) const { return timers_.isPaused(id); }
  void cancelAll() { timers_.cancelAll(); }
  std::size_t size() const { return timers_.size(); }

  // Runs every call due at the clock's current frame; the runtime calls it once a frame.
  void runDue();

 private:
  struct Timer {
    TimerId id = 0;
    double delayMs;
    double dueMs;
    double pausedAtMs = 0;
    int iterations;  // 0: endless
    int count = 0;
    bool paused = false;
    bool finished = false;
    Listener listener;
    void resumeAfter(double pausedMs) { dueMs += pausedMs; }
  };

  const FrameClock& clock_;
  Schedule<Timer> timers_;
  std::vector<Timer*> due_;  // reused every frame
  SourceLifetime lifetime_;
};

}  // namespace platform
