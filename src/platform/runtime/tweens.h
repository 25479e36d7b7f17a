// tweens: properties animated over time on the platform clock.
//
// A tween moves some of a target's x, y, rotation, alpha, xScale, yScale (or its plain
// value) from where they are when it starts to the given end values, along an easing curve.
// It waits out its delay first and takes its start values only then, so tweens chained by
// delays pick up where the previous one left off. With a repeat count it plays again (0:
// endless); reflecting, every second play runs backwards. The completion call runs once,
// after the last play, never for an endless tween or a cancelled one. Pausing freezes it;
// resuming shifts it by exactly the paused time.
//
// Two front doors build the same tween: `to`/`from` take milliseconds and an iteration count
// (transitions), `tween` takes seconds, a repeat count and reflection.
// All tweens advance in `update`, which the runtime calls in the per-frame step.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/connection.h"
#include "platform/runtime/easing.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/schedule.h"
#include "platform/runtime/tween_target.h"

namespace platform {

using TweenId = std::uint64_t;  // 0 is never a tween

// The end values (for `from`: the start values); properties left empty are not animated.
// Written as {.x = 10, .alpha = 0}: designated fields go in the order declared here.
struct TweenValues {
  std::optional<double> x, y, rotation, alpha, xScale, yScale, value;
};

// Transitions: milliseconds.
struct TransitionOptions {
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing transition = easing::linear;
  int iterations = 1;  // 0 or less: endless
  std::function<void()> onStart;
  std::function<void()> onComplete;
};

// Tweens: seconds.
struct TweenOptions {
  double delay = 0;  // s
  Easing ease = easing::linear;
  int repeatCount = 1;  // plays; 0: endless
  bool reflect = false;
  bool paused = false;  // made paused, starts with resume
  std::function<void()> onComplete;
};

class Tweens {
 public:
  explicit Tweens(const FrameClock& clock) : clock_(clock) {}
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  TweenId to(TweenTargetRef target, const TweenValues& to, TransitionOptions options = {});
  TweenId from(TweenTargetRef target, const TweenValues& from, TransitionOptions options = {});
  TweenId tween(TweenTargetRef target, double durationSeconds, const TweenValues& to, TweenOptions options = {});

  // Each answers false for an unknown, finished or cancelled tween.
  bool cancel(TweenId id) { return tweens_.cancel(id); }
  // Hands a tween to an owner: the connection cancels it when it goes.
  [[nodiscard]] Connection connection(TweenId id) {
    return {lifetime_.token(), [this, id] { cancel(id); }};
  }
  bool pause(TweenId id) { return tweens_.pause(id, clock_.timeMs()); }
  bool resume(TweenId id) { return tweens_.resume(id, clock_.timeMs()); }

  bool isActive(TweenId id) const { return tweens_.find(id) != nullptr; }
  bool isPaused(TweenId id) const { return tweens_.isPaused(id); }
  void cancelAll() { tweens_.cancelAll(); }
  std::size_t size() const { return tweens_.size(); }

  // Moves every running tween to the clock's current frame time.
  void update();

 private:
  struct Track {
    TweenProperty property;
    double start = 0, end = 0;
  };
  struct Tween {
    TweenId id = 0;
    TweenTargetRef target;
    std::array<Track, kTweenPropertyCount> tracks{};
    int trackCount = 0;
    bool fromGiven = false;  // `from`: tracks hold start values, the current ones are the ends
    double durationMs = 0, delayMs = 0;
    Easing ease = easing::linear;
    int plays = 1;  // 0: endless
    bool reflect = false;
    double createdMs = 0, pausedTotalMs = 0, pausedAtMs = 0;
    bool paused = false, started = false, finished = false;
    std::function<void()> onStart, onComplete;
    void resumeAfter(double pausedMs) { pausedTotalMs += pausedMs; }
  };

  TweenId add(std::unique_ptr<Tween> tween, const TweenValues& values);
  void begin(Tween& tween);
  void advance(Tween& tween, double now);

  const FrameClock& clock_;
  Schedule<Tween> tweens_;
  SourceLifetime lifetime_;
};

}  // namespace platform
