// frame_clock: the platform clock that game logic runs on, 60 frames a second.
//
// Frame n happens at exactly n * 1000/60 ms after start, so timers and tweens see the same
// times on every run. In virtual mode (harness, tests) every call to `advance` is one frame.
// In real-time mode the host feeds the wall clock to `framesDue`, which answers how many
// fixed 1/60 s logic steps have come due; after a long stall (a dragged window, a debugger)
// at most `kMaxCatchUpFrames` are run and the rest of the backlog is dropped, so the game
// slows down instead of spiralling.
#pragma once
#include <cstdint>

namespace platform {

enum class ClockMode { virtualTime, realTime };

class FrameClock {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
  static constexpr int kMaxCatchUpFrames = 10;
  // Frame times are multiples of 1000/60 that doubles hold only nearly: a time that is due on
  // a frame may miss it by a rounding step. Timers and tweens count it as reached within this.
  static constexpr double kTimeSlackMs = 1e-6;

  explicit FrameClock(ClockMode mode = ClockMode::virtualTime) : mode_(mode) {}

  ClockMode mode() const { return mode_; }

  // The current frame and its time in ms since start; both move on with `advance`.
  std::uint64_t frame() const { return frame_; }
  double timeMs() const { return frameTimeMs(frame_); }
  static double frameTimeMs(std::uint64_t frame) { return static_cast<double>(frame) * 1000.0 / kFramesPerSecond; }

  void advance() { ++frame_; }

  // Real-time mode: logic steps due since the previous call, given the wall clock in ms.
  // The first call starts the count and answers 1. Virtual mode always answers 1.
  int framesDue(double wallMs);

 private:
  ClockMode mode_;
  std::uint64_t frame_ = 0;
  bool started_ = false;
  double lastWallMs_ = 0;
  double backlogMs_ = 0;
};

}  // namespace platform
