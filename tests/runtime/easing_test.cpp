/*
 * Checks the easing curves against values worked out by hand and against rules that hold for whole
 * groups of them. Curves are looked up by name, as a form followed by a family, and called as
 * plain functions from progress to value. The table pins the shape of single curves, while the
 * loops go through the combinations of form and family.
 */
#include "platform/runtime/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace easing = platform::easing;

namespace {
// Joined behind each entry of kForms to make names such as "inOutQuad", so the spelling and
// capitals must match what byName accepts.
const char* const kFamilies[] = {"Quad", "Cubic", "Quart", "Quint", "Sine",
                                 "Expo", "Circ", "Back", "Elastic", "Bounce"};
const char* const kForms[] = {"in", "out", "inOut", "outIn"};
}  // namespace

// The two-part forms run a curve at half size in each half. At 0.25 inOutQuad is inQuad(0.5) / 2 =
// 0.125, and outInQuad is outQuad(0.5) / 2 = 0.375.
TEST(Easing, ValuesAtKnownPoints) {
  struct Case {
    const char* name;
    double p, value;
  } cases[] = {
      {"linear", 0.3, 0.3},
      {"inQuad", 0.5, 0.25},
      {"outQuad", 0.5, 0.75},
      {"inOutQuad", 0.25, 0.125},
      {"inOutQuad", 0.75, 0.875},
      {"outInQuad", 0.25, 0.375},
      {"inCubic", 0.5, 0.125},
      {"outCubic", 0.5, 0.875},
      {"inQuart", 0.5, 0.0625},
      {"inQuint", 0.5, 0.03125},
      {"inSine", 0.5, 1 - std::sqrt(0.5)},
      {"outSine", 0.5, std::sqrt(0.5)},
      {"inOutSine", 0.25, (1 - std::sqrt(0.5)) / 2},
      {"inExpo", 0.5, 1.0 / 32},
      {"outExpo", 0.5, 1 - 1.0 / 32},
      {"inCirc", 0.6, 0.2},
      {"outCirc", 0.4, 0.8},
      // back-out: q²·(2.70158·q + 1.70158) + 1 with q = p − 1, overshooting 1
      {"outBack", 0.5, 0.25 * (2.70158 * -0.5 + 1.70158) + 1},
      {"outBack", 0.8, 0.04 * (2.70158 * -0.2 + 1.70158) + 1},
      {"inBack", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
      // in-out back overshoots by 1.70158 · 1.525 on each half
      {"inOutBack", 0.25, 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2},
      {"outBounce", 0.5, 0.765625},
      {"outBounce", 1 / 2.75, 1},
      {"inBounce", 0.5, 0.234375},
      {"outElastic", 0.2, 1 + 0.25 * std::sin(0.125 * 2 * M_PI / 0.3)},
  };
  for (const Case& c : cases) {
    const platform::Easing curve = easing::byName(c.name);
    // Stops the test on an unknown name, since the next line would call through a null pointer.
    ASSERT_NE(curve, nullptr) << c.name;
    EXPECT_NEAR(curve(c.p), c.value, 1e-12) << c.name << " at " << c.p;
  }
  EXPECT_GT(easing::outBack(0.7), 1.0);  // it overshoots before settling
  EXPECT_EQ(easing::byName("outBack"), &easing::outBack);
  EXPECT_EQ(easing::byName("sideways"), nullptr);
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndInOutIsSymmetric) {
  for (const char* family : kFamilies) {
    for (const char* form : kForms) {
      const std::string name = std::string(form) + family;
      const platform::Easing curve = easing::byName(name);
      ASSERT_NE(curve, nullptr) << name;
      EXPECT_NEAR(curve(0), 0, 1e-12) << name;
      EXPECT_NEAR(curve(1), 1, 1e-12) << name;
    }
    // Only these two forms are symmetric about the middle: inOutQuad gives 0.18 at 0.3 and 0.82 at
    // 0.7. A plain inQuad already fails at 0.5, where it gives 0.25.
    for (const char* form : {"inOut", "outIn"}) {
      const platform::Easing curve = easing::byName(std::string(form) + family);
      EXPECT_NEAR(curve(0.5), 0.5, 1e-12) << form << family;
      for (double p : {0.1, 0.3, 0.45})
        EXPECT_NEAR(curve(p) + curve(1 - p), 1, 1e-12) << form << family << " at " << p;
    }
  }
}
