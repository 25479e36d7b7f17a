// effects: the two shared rooms a score's voices send into: a stereo reverb (eight damped
// comb filters and four all-passes per side, the right side's lines slightly longer so the
// two sides decorrelate) and a ping-pong echo whose repeats darken as they bounce.
#pragma once
#include <vector>

namespace audio {

class Reverb {
 public:
  Reverb(double room, double damp);
  void process(double in, double& left, double& right);

 private:
  struct Comb {
    std::vector<double> buffer;
    std::size_t at = 0;
    double store = 0;
  };
  struct Allpass {
    std::vector<double> buffer;
    std::size_t at = 0;
  };
  double sideOf(double in, std::vector<Comb>& combs, std::vector<Allpass>& allpasses);

  double feedback_, damp_;
  std::vector<Comb> leftCombs_, rightCombs_;
  std::vector<Allpass> leftAllpasses_, rightAllpasses_;
};

class Echo {
 public:
  Echo(double delaySeconds, double feedback);
  void process(double in, double& left, double& right);

 private:
  std::vector<double> left_, right_;
  std::size_t at_ = 0;
  double feedback_, toneLeft_ = 0, toneRight_ = 0;
};

}  // namespace audio
