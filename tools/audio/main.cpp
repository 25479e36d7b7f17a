// audio_synth: renders a text score (see score.h) into a WAV file.
//   audio_synth SCORE OUT.wav [--stats]
// --stats prints length, peak and loudness (RMS) so that levels can be balanced by ear and
// number. Exit status 1 on a bad score or an unwritable output, with the reason on stderr.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "mix.h"
#include "score.h"
#include "wav.h"

namespace {
void printStats(const audio::Stereo& s) {
  double sum = 0, peak = 0;
  for (const auto* side : {&s.left, &s.right})
    for (float x : *side) {
      sum += double(x) * x;
      peak = std::max(peak, double(std::abs(x)));
    }
  const double rms = std::sqrt(sum / (2.0 * std::max<std::size_t>(1, s.left.size())));
  std::printf("length %.2f s, peak %.1f dB, rms %.1f dB\n", s.left.size() / 44100.0, 20 * std::log10(peak + 1e-12),
              20 * std::log10(rms + 1e-12));
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: audio_synth SCORE OUT.wav [--stats]\n");
    return 1;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the score\n", argv[1]);
    return 1;
  }
  try {
    const audio::Score score = audio::parseScore(in, argv[1]);
    const audio::Stereo samples = audio::renderScore(score);
    if (!audio::writeWav(argv[2], samples, score.seed)) {
      std::fprintf(stderr, "%s: cannot write\n", argv[2]);
      return 1;
    }
    if (argc > 3 && std::strcmp(argv[3], "--stats") == 0) printStats(samples);
  } catch (const audio::ScoreError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
