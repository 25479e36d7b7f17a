// Turning the cell: gravity always points down the screen, a touch event turns at most 6
// degrees, and the angle change is taken the short way round where atan2 jumps.
#include <gtest/gtest.h>

#include "game/rotation.h"

namespace {

TEST(Rotation, GravityPointsDownTheScreenAtAnyAngle) {
  struct Case {
    double theta, gx, gy;
  };
  for (const Case& c : {Case{0, 0, 10}, Case{90, 10, 0}, Case{180, 0, -10}, Case{-450, -10, 0}, Case{720, 0, 10}}) {
    const platform::Vec2 g = gravityForAngle(c.theta);
    EXPECT_NEAR(g.x, c.gx, 1e-4) << "theta " << c.theta;
    EXPECT_NEAR(g.y, c.gy, 1e-4) << "theta " << c.theta;
  }
}

TEST(Rotation, StepIsLimitedAndTakenTheShortWayRound) {
  struct Case {
    const char* what;
    double phi1, phi2, step;
  };
  for (const Case& c : {
           Case{"small move", 10, 7, 3},
           Case{"a 20 degree flick turns 6", 0, 20, -6},
           Case{"the other way", 20, 0, 6},
           // Left of the centre atan2 jumps from +180 to -180: a 4 degree move stays 4 degrees,
           // instead of 356 limited to 6 the wrong way.
           Case{"crossing clockwise", 178, -178, -4},
           Case{"crossing anticlockwise", -178, 178, 4},
           Case{"a big flick across the jump", 170, -150, -6},
       })
    EXPECT_DOUBLE_EQ(rotationStep(c.phi1, c.phi2), c.step) << c.what;
}

}  // namespace
