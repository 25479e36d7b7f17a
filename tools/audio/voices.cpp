/*
 * Renders one note to mono samples. renderNote picks a function by the voice's kind, scales its
 * output by velocity and tapers the end. Pad, bass and noise run a source through a filter and
 * shape it with an EnvelopeFollower, whose control-rate flag also times the filter's retuning;
 * pluck, bell and drum decay without one. Each function reads its settings from the voice with
 * defaults of its own, and random values come from a generator seeded by the request.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace audio {
namespace {

// Linear attack, exponential decay towards the sustain level while held, exponential release.
struct Envelope {
  double attack, decay, sustain, release;

  double held(double t) const {
    if (t < attack) return t / attack;
    // Equals 1 at t = attack, so the decay joins the attack without a jump.
    return sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
  }
  double at(double t, double heldSeconds) const {
    if (t < heldSeconds) return held(t);
    // Release starts from the level reached, not from the sustain level: a note held 0.25 s with a
    // 1 s attack falls from 0.25.
    return held(heldSeconds) * std::exp(-(t - heldSeconds) / release);
  }
  double length(double heldSeconds) const { return heldSeconds + 5 * release; }
};

// Follows an envelope at control rate, interpolating linearly in between.
class EnvelopeFollower {
 public:
  // at() must be called for i = 0, 1, 2 and so on without gaps, since between control points the
  // level only adds step_ to its last value.
  EnvelopeFollower(const Envelope& env, double heldSeconds) : env_(env), held_(heldSeconds) {}
  // The level at sample i; true in `retune` when the control values should be recomputed.
  double at(std::size_t i, bool& retune) {
    retune = i % kControlPeriod == 0;
    if (retune) {
      const double next = env_.at((i + kControlPeriod) / kSampleRate, held_);
      level_ = env_.at(i / kSampleRate, held_);
      step_ = (next - level_) / kControlPeriod;
      return level_;
    }
    return level_ += step_;
  }

 private:
  Envelope env_;
  double held_, level_ = 0, step_ = 0;
};

// The numbers passed in are the kind's defaults. The floors keep held() and at() from dividing by
// zero when a score sets a time to 0.
Envelope envelopeOf(const Voice& v, double attack, double decay, double sustain, double release) {
  return {std::max(1e-4, v.param("attack", attack)), std::max(1e-4, v.param("decay", decay)),
          v.param("sustain", sustain), std::max(1e-3, v.param("release", release))};
}

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate) + 1; }

// The last few milliseconds fade to zero, so a cut tail never clicks.
void taper(std::vector<float>& out) {
  // The final sample is multiplied by 0, the one before by 1/n; a note shorter than 441 samples
  // fades throughout.
  const std::size_t n = std::min<std::size_t>(out.size(), 441);
  for (std::size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / n;
}

std::vector<float> pad(const Voice& v, const NoteRequest& n) {
  const Envelope env = envelopeOf(v, 1, 2, 0.8, 2);
  const double cutoff = v.param("cutoff", 1200), resonance = v.param("resonance", 0.15);
  const double envmod = v.param("envmod", 0.5), detune = v.param("detune", 10);
  const double lfo = v.param("lfo", 0.15), lfodepth = v.param("lfodepth", 0.35);
  Random random(n.seed);
  // Three saws, flat, true and sharp by the detune cents, beat against each other. The braces fix
  // the order of the draws, so each saw gets the same one on every run.
  Saw saws[3] = {Saw(random.uniform()), Saw(random.uniform()), Saw(random.uniform())};
  const double ratios[3] = {centsToRatio(-detune), 1, centsToRatio(detune)};
  const double lfoPhase = kTwoPi * random.uniform();
  Filter filter;
  EnvelopeFollower follower(env, n.heldSeconds);
  std::vector<float> out(samplesFor(env.length(n.heldSeconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool retune;
    const double e = follower.at(i, retune);
    if (retune) {
      const double breath = 1 + lfodepth * std::sin(kTwoPi * lfo * (i / kSampleRate) + lfoPhase);
      filter.tune(cutoff * breath * (1 + envmod * e), resonance);
    }
    double x = 0;
    for (int s = 0; s < 3; ++s) x += saws[s].next(n.frequency * ratios[s]);
    out[i] = static_cast<float>(0.35 * filter.next(x).low * e);
  }
  return out;
}

std::vector<float> bass(const Voice& v, const NoteRequest& n) {
  const Envelope env = envelopeOf(v, 0.01, 0.4, 0.6, 0.25);
  const double cutoff = v.param("cutoff", 500), resonance = v.param("resonance", 0.2);
  const double envmod = v.param("envmod", 2);
  Saw saw;
  Filter filter;
  EnvelopeFollower follower(env, n.heldSeconds);
  double phase = 0;
  std::vector<float> out(samplesFor(env.length(n.heldSeconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    bool retune;
    const double e = follower.at(i, retune);
    // By default the cutoff is 500 * (1 + 2) = 1500 at the envelope's peak and settles towards 500
    // * (1 + 1.2) = 1100 at sustain 0.6.
    if (retune) filter.tune(cutoff * (1 + envmod * e), resonance);
    const double x = std::sin(kTwoPi * phase) + 0.5 * saw.next(n.frequency);
    phase += n.frequency / kSampleRate;
    phase -= std::floor(phase);
    out[i] = static_cast<float>(0.6 * filter.next(x).low * e);
  }
  return out;
}

// A burst of filtered noise circulates in a delay line one period long; averaging adjacent
// samples in the loop makes the high partials die first, as on a real string.
std::vector<float> pluck(const Voice& v, const NoteRequest& n) {
  const double t60 = v.param("decay", 1.5), release = v.param("release", 1);
  const double brightness = std::clamp(v.param("brightness", 0.5), 0.0, 1.0);
  const double period = kSampleRate / n.frequency;
  const double delay = period - 0.5;  // the averaging filter adds half a sample
  // The loop is passed n.frequency times a second, so after t60 seconds the gains multiply to
  // 10^-3, which is -60 dB. At 100 Hz and 1.5 s that is 150 passes of about 0.955.
  const double loopGain = std::pow(10.0, -3 / (n.frequency * t60));
  std::vector<double> line(static_cast<std::size_t>(period) + 4, 0.0);
  Random random(n.seed);
  Filter excitation;
  excitation.tune(n.frequency * (1.5 + 14 * brightness), 0);
  const std::size_t length = samplesFor(std::min(n.heldSeconds + 5 * release, 1.2 * t60));
  std::vector<float> out(length);
  std::size_t write = 0;
  double previous = 0;
  Decay damping(release);
  for (std::size_t i = 0; i < length; ++i) {
    // The delay is rarely a whole number of samples, so the value is interpolated between two
    // neighbours; rounding to a whole sample would put high notes out of tune.
    double readAt = static_cast<double>(write) - delay;
    while (readAt < 0) readAt += line.size();
    const std::size_t r0 = static_cast<std::size_t>(readAt) % line.size();
    const std::size_t r1 = (r0 + 1) % line.size();
    const double frac = readAt - std::floor(readAt);
    const double delayed = line[r0] * (1 - frac) + line[r1] * frac;
    const double averaged = 0.5 * (delayed + previous);
    previous = delayed;
    double y = loopGain * averaged;
    // Noise enters during the first period only; after that the loop feeds on itself.
    if (i < static_cast<std::size_t>(period)) y += excitation.next(random.bipolar()).low;
    line[write] = y;
    write = (write + 1) % line.size();
    // damping advances on each call, so it must stay untouched until the note is let go.
    const double damp = i / kSampleRate < n.heldSeconds ? 1 : damping.next();
    out[i] = static_cast<float>(0.8 * y * damp);
  }
  return out;
}

std::vector<float> bell(const Voice& v, const NoteRequest& n) {
  const double ratio = v.param("ratio", 3.5), index = v.param("index", 2);
  const double t60 = v.param("decay", 2.5), release = v.param("release", 1.5);
  // 6.9 is about ln 1000, so a decay with this time constant falls by 60 dB in t60 seconds. The
  // modulation dies faster, which leaves a purer tone as the bell rings on.
  const double decayTau = t60 / 6.9, indexTau = decayTau * 0.4;
  const std::size_t length = samplesFor(std::min(n.heldSeconds + 5 * release, t60));
  std::vector<float> out(length);
  Decay damping(release), indexDecay(indexTau), amplitude(decayTau);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = i / kSampleRate;
    const double attack = std::min(1.0, t / 0.002);
    const double damp = t < n.heldSeconds ? 1 : damping.next();
    const double modulator = index * indexDecay.next() * std::sin(kTwoPi * ratio * n.frequency * t);
    const double carrier = std::sin(kTwoPi * n.frequency * t + modulator);
    out[i] = static_cast<float>(0.5 * carrier * attack * damp * amplitude.next());
  }
  return out;
}

std::vector<float> drum(const Voice& v, const NoteRequest& n) {
  const double decay = v.param("decay", 0.35), sweep = v.param("sweep", 3);
  const double noise = std::clamp(v.param("noise", 0), 0.0, 1.0);
  const double cutoff = v.param("cutoff", 3000), resonance = v.param("resonance", 0.3);
  Random random(n.seed);
  Filter filter;
  filter.tune(cutoff, resonance);
  double phase = 0;
  Decay pitchDrop(0.03), toneDecay(decay), hissDecay(0.5 * decay);
  // The length comes from decay alone; how long the note is held plays no part.
  std::vector<float> out(samplesFor(decay * 7));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kSampleRate;
    // Phase is summed step by step because the frequency changes: at the default sweep it is 1 + 3
    // = 4 times the note's while the drop is 1, then falls back to the note's own.
    phase += n.frequency * (1 + sweep * pitchDrop.next()) / kSampleRate;
    const double tone = std::sin(kTwoPi * phase) * toneDecay.next();
    const double hiss = filter.next(random.bipolar()).band * hissDecay.next();
    out[i] = static_cast<float>(std::min(1.0, t / 0.001) * ((1 - noise) * tone + 2 * noise * hiss));
  }
  return out;
}

std::vector<float> noise(const Voice& v, const NoteRequest& n) {
  const Envelope env = envelopeOf(v, 0.01, 1, 0.5, 0.5);
  const double cutoff = v.param("cutoff", 1000), sweep = v.param("sweep", 0);
  const double resonance = v.param("resonance", 0.2);
  const int mode = static_cast<int>(v.param("mode", 0));
  const double roll = v.param("roll", 0), rolldepth = v.param("rolldepth", 0.5);
  const double crackle = v.param("crackle", 0), decay = std::max(1e-3, v.param("decay", 1));
  Random random(n.seed);
  Filter filter;
  // Swells: random levels at `roll` per second, joined by cosine curves.
  double swellFrom = random.uniform(), swellTo = random.uniform(), swellPhase = 0;
  double spark = 0;
  EnvelopeFollower follower(env, n.heldSeconds);
  std::vector<float> out(samplesFor(env.length(n.heldSeconds)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = i / kSampleRate;
    bool retune;
    const double e = follower.at(i, retune);
    if (retune) {
      // Here sweep is the frequency to arrive at when the hold ends. The glide is even in pitch:
      // from 1000 to 4000 the halfway point is 1000 * 4^0.5 = 2000. A note with no hold starts at
      // the target.
      const double progress = n.heldSeconds > 0 ? std::min(1.0, t / n.heldSeconds) : 1;
      filter.tune(sweep > 0 ? cutoff * std::pow(sweep / cutoff, progress) : cutoff, resonance);
    }
    const auto f = filter.next(random.bipolar());
    const double filtered = mode == 1 ? f.band : mode == 2 ? f.high : f.low;
    double swell = 1;
    if (roll > 0) {
      swellPhase += roll / kSampleRate;
      if (swellPhase >= 1) {
        swellPhase -= 1;
        // The old target becomes the new start, so the curves join without a jump.
        swellFrom = swellTo;
        swellTo = random.uniform();
      }
      const double blend = 0.5 - 0.5 * std::cos(std::numbers::pi * swellPhase);
      swell = 1 - rolldepth + rolldepth * (swellFrom + (swellTo - swellFrom) * blend);
    }
    // Tried once per sample, so the chance is the rate per second divided by the sample rate:
    // crackle 20 gives about 20 sparks a second at first, fewer as t grows.
    if (crackle > 0 && random.uniform() < crackle * std::exp(-t / decay) / kSampleRate)
      spark = 0.5 + 0.5 * random.uniform();
    spark *= 0.9985;  // sparks ring for a few milliseconds
    const double sparkle = spark * random.bipolar();
    out[i] = static_cast<float>(e * (filtered * swell + sparkle));
  }
  return out;
}

}  // namespace

std::vector<float> renderNote(const Voice& voice, const NoteRequest& note) {
  std::vector<float> out;
  switch (voice.kind) {
    case Kind::Pad:
      out = pad(voice, note);
      break;
    case Kind::Bass:
      out = bass(voice, note);
      break;
    case Kind::Pluck:
      out = pluck(voice, note);
      break;
    case Kind::Bell:
      out = bell(voice, note);
      break;
    case Kind::Drum:
      out = drum(voice, note);
      break;
    case Kind::Noise:
      out = noise(voice, note);
      break;
  }
  const float velocity = static_cast<float>(note.velocity);
  for (float& s : out) s *= velocity;
  // Tapering here covers each kind, including a pluck or bell cut off at its length cap.
  taper(out);
  return out;
}

}  // namespace audio
