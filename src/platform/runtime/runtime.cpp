/*
 * Runs a frame's logic in a fixed order, then draws with the time stamp that logic used.
 */
#include "platform/runtime/runtime.h"

#include "platform/runtime/clock.h"

namespace platform {

Runtime::Runtime(ClockMode mode, std::uint64_t seed) : clock_(mode), timers_(clock_), tweens_(clock_), random_(seed) {}

void Runtime::stepLogic() {
  const FrameEvent frame{clock_.timeMs(), clock_.frame()};
  timers_.runDue();
  tweens_.update();
  enterFrame.emit(frame);
  physicsStep.emit(frame);
  // Kept before the clock advances, so drawing reports the frame just run, not the next.
  lastFrame_ = frame;
  clock_.advance();
}

std::int64_t Runtime::systemTimeSeconds() const {
  if (clock_.mode() == ClockMode::realTime) return secondsSince1970();
  // Truncates to whole seconds: 1999 ms adds 1.
  return virtualEpochSeconds_ + static_cast<std::int64_t>(clock_.timeMs() / 1000);
}

void Runtime::drawFrame() {
  draw.emit(lastFrame_);
  betweenFrames.emit(lastFrame_);
}

}  // namespace platform
