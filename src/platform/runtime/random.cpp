/*
 * Steps a 64-bit linear congruential state and scrambles the value it had before the step into 32
 * output bits, from which reals and ranged integers are derived.
 */
#include "platform/runtime/random.h"

#include <utility>

namespace platform {
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Random::seed(std::uint64_t seed) {
  // Starting from zero makes the sequence depend on the seed alone, not on earlier draws.
  state_ = 0;
  next();
  state_ += seed;
  next();
}

std::uint32_t Random::next() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

double Random::real() { return next() * (1.0 / 4294967296.0); }

int Random::integer(int low, int high) {
  if (low > high) std::swap(low, high);
  const std::uint64_t range = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
  if (range > 0xFFFFFFFFull) return static_cast<int>(next());  // the whole int range
  // Rejects the top sliver of values that would make some results more likely.
  const auto span = static_cast<std::uint32_t>(range);
  // Unsigned negation makes this 2^32 mod span: for a span of 10 it is 6, leaving 4294967290
  // accepted values, an exact multiple of 10.
  const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
  std::uint32_t value;
  do value = next();
  while (value < limit);
  return static_cast<int>(static_cast<std::int64_t>(low) + value % span);
}

}  // namespace platform
