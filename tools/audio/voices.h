// voices: the six instrument kinds a score's voices are made of. Parameters (key=value on the
// voice line) and their defaults; times in seconds, frequencies in Hz, levels 0 … 1:
//   all     gain 0.5, pan 0 (-1 left … 1 right), reverb 0.3 and echo 0 (sends), transpose 0
//           (semitones), human 0 (random timing offset, seconds), vary 0 (random velocity part)
//   pad     three detuned saws through a slowly breathing low-pass: attack 1, decay 2,
//           sustain 0.8, release 2, cutoff 1200, resonance 0.15, envmod 0.5, detune 10 (cents),
//           lfo 0.15, lfodepth 0.35
//   bass    sine and saw through a low-pass that opens with the note: attack 0.01, decay 0.4,
//           sustain 0.6, release 0.25, cutoff 500, resonance 0.2, envmod 2
//   pluck   a plucked string (delay-line model): decay 1.5 (to -60 dB), brightness 0.5,
//           release 1 (after the held time the string is damped)
//   bell    two-operator FM: ratio 3.5, index 2, decay 2.5 (to -60 dB), release 1.5
//   drum    a pitch-swept sine and band-passed noise: decay 0.35, sweep 3, noise 0,
//           cutoff 3000, resonance 0.3
//   noise   filtered noise: attack 0.01, decay 1, sustain 0.5, release 0.5, cutoff 1000,
//           sweep 0 (cutoff reached at the end of the held time; 0 keeps it), resonance 0.2,
//           mode 0 (0 low-, 1 band-, 2 high-pass), roll 0 (Hz of random swells), rolldepth 0.5,
//           crackle 0 (sharp sparks per second at the start, thinning out with decay)
#pragma once
#include <cstdint>
#include <vector>

#include "score.h"

namespace audio {

struct NoteRequest {
  double frequency = 440;
  double heldSeconds = 1;
  double velocity = 1;
  std::uint64_t seed = 1;
};

// One note of the voice from its start until it has died away, mono, at unit gain.
std::vector<float> renderNote(const Voice& voice, const NoteRequest& note);

}  // namespace audio
