// runtime: the frame loop's logic half, and the clock, timers, tweens and randomness it drives.
//
// One frame, in order: (1) the host delivers input events; (2) due delayed calls run, by due
// time, then creation; (3) tweens move and `enterFrame` is emitted with the frame's time;
// (4) `physicsStep` listeners advance the physics world one 1/60 s step; (5) `draw`
// listeners draw; (6) `betweenFrames` listeners do work that must not delay the frame's
// picture (the settings' disk writes). The runtime knows nothing of physics or drawing: those modules listen to
// the two hooks. `stepLogic` runs (2)-(4) and moves the clock to the next frame, `drawFrame`
// runs (5) and (6), `runFrame` both. A real-time host asks `framesDue(wallClockMs())` how many logic
// steps to run before it draws once; a virtual host runs one frame per loop.
#pragma once
#include <cstdint>

#include "platform/runtime/event.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/random.h"
#include "platform/runtime/signal.h"
#include "platform/runtime/timers.h"
#include "platform/runtime/tweens.h"

namespace platform {

struct FrameEvent {
  double time = 0;          // ms since start on the platform clock
  std::uint64_t frame = 0;  // frames since start, counted from 0
};

class Runtime {
 public:
  explicit Runtime(ClockMode mode = ClockMode::virtualTime, std::uint64_t seed = Random::kDefaultSeed);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  double now() const { return clock_.timeMs(); }
  int framesDue(double wallMs) { return clock_.framesDue(wallMs); }

  // The system time in whole seconds since 1970. Real-time mode reads the system clock; the
  // virtual clock counts from a fixed moment, so a scripted run writes the same records.
  std::int64_t systemTimeSeconds() const;
  void setVirtualSystemTimeAtStart(std::int64_t seconds) { virtualEpochSeconds_ = seconds; }

  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Random& random() { return random_; }
  EventDispatcher& events() { return events_; }  // application-wide named events

  // The application asks to end; the host stops its loop after the running frame.
  void requestExit() { exitRequested_ = true; }
  bool exitRequested() const { return exitRequested_; }

  Signal<FrameEvent> enterFrame;
  Signal<FrameEvent> physicsStep;
  Signal<FrameEvent> draw;
  Signal<FrameEvent> betweenFrames;

  void stepLogic();
  void drawFrame();
  void runFrame() {
    stepLogic();
    drawFrame();
  }

  // A real-time host's loop body: runs the logic steps due by `wallMs`, delivering input
  // before the first, and draws once when any ran. Returns the number of steps.
  template <class DeliverInput>
  int runDueFrames(double wallMs, DeliverInput&& deliverInput) {
    const int due = framesDue(wallMs);
    for (int i = 0; i < due; ++i) {
      if (i == 0) deliverInput();
      stepLogic();
    }
    if (due > 0) drawFrame();
    return due;
  }

 private:
  FrameClock clock_;
  Timers timers_;
  Tweens tweens_;
  Random random_;
  EventDispatcher events_;
  FrameEvent lastFrame_;
  std::int64_t virtualEpochSeconds_ = 1700000000;
  bool exitRequested_ = false;
};

}  // namespace platform
