/*
 * Adds a stereo reverb and a ping-pong echo, one sample per call. Each object keeps its delay
 * lines and positions between calls, so samples must arrive in time order, and a tail goes on
 * sounding while process is called with zero input. In the reverb both sides take the same input
 * through their own lines.
 */
#include "effects.h"

#include <algorithm>

#include "dsp.h"

namespace audio {
namespace {
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr double kInputGain = 0.015, kOutputGain = 3;
}  // namespace

// Room is the gain round each comb loop; the cap of 0.98 keeps it below 1, so the tail must die
// away.
Reverb::Reverb(double room, double damp) : feedback_(std::clamp(room, 0.0, 0.98)), damp_(std::clamp(damp, 0.0, 0.95)) {
  for (int length : kCombLengths) {
    leftCombs_.push_back({std::vector<double>(length)});
    rightCombs_.push_back({std::vector<double>(length + kStereoSpread)});
  }
  for (int length : kAllpassLengths) {
    leftAllpasses_.push_back({std::vector<double>(length)});
    rightAllpasses_.push_back({std::vector<double>(length + kStereoSpread)});
  }
}

double Reverb::sideOf(double in, std::vector<Comb>& combs, std::vector<Allpass>& allpasses) {
  double out = 0;
  for (Comb& c : combs) {
    const double y = c.buffer[c.at];
    c.store = y * (1 - damp_) + c.store * damp_;
    c.buffer[c.at] = in + c.store * feedback_;
    if (++c.at == c.buffer.size()) c.at = 0;
    out += y;
  }
  for (Allpass& a : allpasses) {
    const double delayed = a.buffer[a.at];
    a.buffer[a.at] = out + delayed * 0.5;
    if (++a.at == a.buffer.size()) a.at = 0;
    out = delayed - out;
  }
  return out;
}

void Reverb::process(double in, double& left, double& right) {
  in *= kInputGain;
  left = kOutputGain * sideOf(in, leftCombs_, leftAllpasses_);
  right = kOutputGain * sideOf(in, rightCombs_, rightAllpasses_);
}

Echo::Echo(double delaySeconds, double feedback)
    : left_(std::max<std::size_t>(1, static_cast<std::size_t>(delaySeconds * kSampleRate))),
      right_(left_.size()),
      feedback_(std::clamp(feedback, 0.0, 0.95)) {}

void Echo::process(double in, double& left, double& right) {
  left = left_[at_];
  right = right_[at_];
  toneLeft_ += 0.35 * (left - toneLeft_);
  toneRight_ += 0.35 * (right - toneRight_);
  // The input enters the left line only, and each line is fed from the other's smoothed output: a
  // click comes out left after one delay, right after two, left after three.
  left_[at_] = in + feedback_ * toneRight_;
  right_[at_] = feedback_ * toneLeft_;
  if (++at_ == left_.size()) at_ = 0;
}

}  // namespace audio
