/*
 * Runs a logic step in fixed order: timers, tweens, frame listeners, physics listeners, then the
 * clock; drawing reuses the last step's frame event.
 */
#include "platform/runtime.h"

namespace platform {

Runtime::Runtime(ClockMode mode, std::uint64_t seed)
    : clock_(mode), timers_(clock_), tweens_(clock_), random_(seed) {}

void Runtime::stepLogic() {
  const FrameEvent frame{clock_.timeMs(), clock_.frame()};
  timers_.runDue();
  tweens_.update();
  enterFrame.emit(frame);
  physicsStep.emit(frame);
  lastFrame_ = frame;
  clock_.advance();
}

void Runtime::drawFrame() { draw.emit(lastFrame_); }

}  // namespace platform
