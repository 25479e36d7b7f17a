// dsp: the small signal-processing pieces every voice and effect is built from.
// Everything is deterministic: noise comes from a seeded generator, never from the clock.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace audio {

constexpr double kSampleRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

// xorshift64*: a fixed, portable sequence for a given seed.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }
  double uniform() {  // [0, 1)
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
  }
  double bipolar() { return 2 * uniform() - 1; }

 private:
  std::uint64_t state_;
};

// Mixes several numbers into one seed, so that every note gets its own noise.
constexpr std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b) {
  return (a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2))) * 0xBF58476D1CE4E5B9ull;
}

inline double noteFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }
inline double centsToRatio(double cents) { return std::pow(2.0, cents / 1200); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20); }

// Band-limited sawtooth (polyBLEP), so high notes do not alias into hiss.
class Saw {
 public:
  explicit Saw(double phase = 0) : phase_(phase) {}
  double next(double frequency) {
    const double dt = frequency / kSampleRate;
    double value = 2 * phase_ - 1 - blep(phase_, dt);
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    return value;
  }

 private:
  static double blep(double t, double dt) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
      t = (t - 1) / dt;
      return t * t + t + t + 1;
    }
    return 0;
  }
  double phase_;
};

// State-variable filter (topology-preserving form: stable under fast cutoff changes).
// The cutoff is set at control rate (`tune`), the samples run through `next`.
class Filter {
 public:
  struct Out {
    double low, band, high;
  };
  void tune(double cutoff, double resonance) {
    cutoff = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
    g_ = std::tan(std::numbers::pi * cutoff / kSampleRate);
    k_ = 2 - 1.96 * std::clamp(resonance, 0.0, 1.0);
    h_ = 1 / (1 + g_ * (g_ + k_));
  }
  Out next(double in) {
    const double high = (in - (k_ + g_) * s1_ - s2_) * h_;
    const double band = g_ * high + s1_;
    const double low = g_ * band + s2_;
    s1_ = g_ * high + band;
    s2_ = g_ * band + low;
    return {low, band, high};
  }

 private:
  double g_ = 0, k_ = 2, h_ = 1, s1_ = 0, s2_ = 0;
};

// exp(-t / tau) sample by sample, by multiplication instead of a call per sample.
class Decay {
 public:
  explicit Decay(double tauSeconds) : factor_(std::exp(-1 / (tauSeconds * kSampleRate))) {}
  double next() {
    const double v = value_;
    value_ *= factor_;
    return v;
  }

 private:
  double factor_, value_ = 1;
};

// Envelopes and filter sweeps change slowly: they are recomputed every this many samples.
constexpr std::size_t kControlPeriod = 32;

}  // namespace audio
