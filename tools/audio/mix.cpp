/*
 * Renders a score in steps whose order matters. Each note is added to four buses of the score's
 * length: a dry left and right, and mono sends to the reverb and the echo. The rooms then turn the
 * sends into wet sound on top of the dry buses, and a one-shot gets a fade at its end. Normalising
 * comes last so that the peak it measures is the final one.
 */
#include "mix.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"
#include "effects.h"
#include "voices.h"

namespace audio {
namespace {

struct Buses {
  std::vector<float> left, right, reverb, echo;
  bool wraps;
};

void placeNote(const Score& score, std::size_t index, Buses& buses) {
  const Note& note = score.notes[index];
  const Voice& voice = score.voices[note.voice];
  // The note's index goes into its seed, so adding a note earlier in the score changes the random
  // values of those after it.
  Random random(mixSeed(score.seed, index));
  const double spb = score.secondsPerBeat();
  const double lengthSeconds = score.lengthBeats * spb;
  double start = note.startBeat * spb + voice.param("human", 0) * random.bipolar();
  // Jitter can move a note before beat 0. In a loop of 8 seconds a start of -0.01 becomes 7.99; a
  // one-shot starts at 0 instead.
  start = score.loop ? std::fmod(start + lengthSeconds, lengthSeconds) : std::max(0.0, start);
  const NoteRequest request{
      noteFrequency(note.midi + voice.param("transpose", 0)),
      note.beats * spb * voice.param("gate", 1),
      note.velocity * (1 - voice.param("vary", 0) * random.uniform()),
      mixSeed(score.seed ^ 0x5EED, index),
  };
  const std::vector<float> samples = renderNote(voice, request);

  const double gain = voice.param("gain", 0.5);
  // Equal-power pan: -1 gives angle 0 and sound on the left only, 0 gives pi/4 and about 0.707 on
  // both sides.
  const double angle = (std::clamp(voice.param("pan", 0), -1.0, 1.0) + 1) * std::numbers::pi / 4;
  const auto toLeft = static_cast<float>(gain * std::cos(angle));
  const auto toRight = static_cast<float>(gain * std::sin(angle));
  const auto toReverb = static_cast<float>(gain * voice.param("reverb", 0.3));
  const auto toEcho = static_cast<float>(gain * voice.param("echo", 0));
  const std::size_t n = buses.left.size();
  std::size_t at = static_cast<std::size_t>(std::llround(start * kSampleRate));
  // Rounding can turn a start just short of the end into n itself, which must wrap to 0.
  if (buses.wraps) at %= n;
  if (at >= n) return;  // a one-shot sound has ended before this note
  for (const float x : samples) {
    if (at == n) {
      if (!buses.wraps) break;
      at = 0;
    }
    buses.left[at] += x * toLeft;
    buses.right[at] += x * toRight;
    buses.reverb[at] += x * toReverb;
    buses.echo[at] += x * toEcho;
    ++at;
  }
}

void applyRooms(const Score& score, Buses& buses) {
  Reverb reverb(score.reverbRoom, score.reverbDamp);
  Echo echo(score.echoBeats * score.secondsPerBeat(), score.echoFeedback);
  const int passes = score.loop ? 2 : 1;
  const std::size_t n = buses.left.size();
  for (int pass = 0; pass < passes; ++pass) {
    // The first of two passes only charges the delay lines; adding its output as well would count
    // the wet sound twice.
    const bool last = pass == passes - 1;
    for (std::size_t i = 0; i < n; ++i) {
      double echoLeft, echoRight, wetLeft, wetRight;
      echo.process(buses.echo[i], echoLeft, echoRight);
      reverb.process(buses.reverb[i] + 0.25 * (echoLeft + echoRight), wetLeft, wetRight);
      if (!last) continue;
      buses.left[i] += static_cast<float>(echoLeft + score.reverbWet * wetLeft);
      buses.right[i] += static_cast<float>(echoRight + score.reverbWet * wetRight);
    }
  }
}

void normalise(const Score& score, Stereo& out) {
  float peak = 0;
  for (const auto* side : {&out.left, &out.right})
    for (float s : *side) peak = std::max(peak, std::abs(s));
  // A silent score would divide by zero below.
  if (peak == 0) return;
  const auto gain = static_cast<float>(dbToGain(score.levelDb) / peak);
  for (auto* side : {&out.left, &out.right})
    for (float& s : *side) s *= gain;
}

}  // namespace

Stereo renderScore(const Score& score) {
  const auto n = static_cast<std::size_t>(std::llround(score.lengthBeats * score.secondsPerBeat() * kSampleRate));
  Buses buses{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n), std::vector<float>(n), score.loop};
  for (std::size_t i = 0; i < score.notes.size(); ++i) placeNote(score, i, buses);
  applyRooms(score, buses);
  Stereo out{std::move(buses.left), std::move(buses.right)};
  if (!score.loop) {  // a one-shot sound is cut at its length: end it softly
    // A sound shorter than 2205 samples fades over its whole length.
    const std::size_t fade = std::min<std::size_t>(n, 2205);
    for (std::size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / fade;
      out.left[n - 1 - i] *= g;
      out.right[n - 1 - i] *= g;
    }
  }
  normalise(score, out);
  return out;
}

}  // namespace audio
