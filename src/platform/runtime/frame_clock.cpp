/*
 * Turns elapsed wall time into whole logic frames, carrying the unused remainder between calls.
 */
#include "platform/runtime/frame_clock.h"

namespace platform {

int FrameClock::framesDue(double wallMs) {
  if (mode_ == ClockMode::virtualTime) return 1;
  if (!started_) {
    started_ = true;
    lastWallMs_ = wallMs;
    return 1;
  }
  if (wallMs > lastWallMs_) backlogMs_ += wallMs - lastWallMs_;  // a clock that steps back adds nothing
  lastWallMs_ = wallMs;
  int due = static_cast<int>(backlogMs_ / kFrameMs);
  if (due > kMaxCatchUpFrames) {
    backlogMs_ = 0;
    return kMaxCatchUpFrames;
  }
  // A 40 ms gap yields 2 frames and leaves about 6.67 ms.
  backlogMs_ -= due * kFrameMs;
  return due;
}

}  // namespace platform
