// mix: a whole score rendered to stereo. Every note is rendered by its voice, panned into the
// dry mix and sent to the reverb and the echo; the result is normalised to the score's peak
// level. A looping score is rendered on a circle: tails past the end land at the start, and
// the rooms run twice round so that their state at the loop point is the steady one, which
// makes the loop seamless.
#pragma once
#include <vector>

#include "score.h"

namespace audio {

struct Stereo {
  std::vector<float> left, right;
};

Stereo renderScore(const Score& score);

}  // namespace audio
