/*
 * Checks that the generator repeats itself for a given seed and that its numbers stay within their
 * promised ranges.
 */
#include "platform/runtime/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using platform::Random;

TEST(Random, TheSameSeedGivesTheSameNumbersAndAnotherSeedOthers) {
  auto sequence = [](std::uint64_t seed) {
    Random random(seed);
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < 8; ++i) numbers.push_back(random.next());
    return numbers;
  };
  EXPECT_EQ(sequence(42), sequence(42));
  EXPECT_NE(sequence(42), sequence(43));

  // One number is drawn before reseeding, so the match below shows that the position was reset
  // too.
  Random random(42);
  random.next();
  random.seed(42);  // reseeding starts the sequence over
  EXPECT_EQ(random.next(), sequence(42).front());
}

TEST(Random, WholeNumbersCoverTheirRangeBothEndsIncluded) {
  struct Case {
    int low, high;
  } cases[] = {{1, 2}, {1, 6}, {-3, 3}, {5, 5}, {10, 7}};
  // A fixed seed makes the draws, and so the result, the same on each run.
  Random random(7);
  for (const Case& c : cases) {
    // The limits may come in either order: {10, 7} must give 7 to 10, four different values.
    const int lowest = std::min(c.low, c.high), highest = std::max(c.low, c.high);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random.integer(c.low, c.high);
      ASSERT_GE(value, lowest);
      ASSERT_LE(value, highest);
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), std::size_t(highest - lowest + 1)) << c.low << ".." << c.high;
  }
  for (int i = 0; i < 1000; ++i) {
    const double value = random.real();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
  }
}
