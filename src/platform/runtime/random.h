// random: the one source of randomness of the game, seedable so that a run can be replayed.
// A permuted congruential generator (PCG32): the same seed gives the same numbers on every
// machine and standard library, unlike the distributions of <random>.
#pragma once
#include <cstdint>

namespace platform {

class Random {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

  explicit Random(std::uint64_t seed = kDefaultSeed) { this->seed(seed); }
  void seed(std::uint64_t seed);

  std::uint32_t next();
  // A real number in [0, 1).
  double real();
  // A whole number from low to high, both included, without modulo bias (bounds may be swapped).
  int integer(int low, int high);
  // A whole number from 1 to high.
  int integer(int high) { return integer(1, high); }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace platform
