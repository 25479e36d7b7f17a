// Curve sampling, path points, headings and parallax geometry: the arithmetic the nodes share.
#include <gtest/gtest.h>

#include <cmath>

#include "loader/nodes/bezier_curve.h"
#include "loader/nodes/parallax_node_geometry.h"
#include "loader/nodes/path_node_heading.h"

namespace {

// With the control points on the ends the curve is a straight line, but its samples are not evenly
// spaced. The share covered at t is 3t^2 - 2t^3: about 0.005 at t = 0.04, and exactly half at t =
// 0.5.
BezierCurve straightCurve(BezierPoint a, BezierPoint b) { return {a, a, b, b}; }

TEST(BezierCurve, SamplesRunFromStartToEndInTwentySixSteps) {
  const BezierCurve curve{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  const BezierSamples samples = sampleBezierCurve(curve);
  EXPECT_EQ(samples.front(), (BezierPoint{0, 0}));
  // Only the start is compared exactly; the end is computed at the last step and may carry
  // rounding error.
  EXPECT_NEAR(samples.back().x, 100, 1e-9);
  EXPECT_NEAR(samples.back().y, 0, 1e-9);
  // The middle sample (t = 0.48) of this symmetric arch lies just left of its apex.
  EXPECT_NEAR(samples[12].x, bezierPointAt(curve, 0.48).x, 1e-9);
  EXPECT_LT(samples[12].x, 50);
  // The two upper control points each weigh 3/8 at t = 0.5, so y = 100 x 3/8 x 2 = 75.
  EXPECT_NEAR(bezierPointAt(curve, 0.5).y, 75, 1e-9);
}

TEST(BezierCurve, PathOfTwoCurvesHasFiftyPointsAndSkipsTheLastEnd) {
  const std::vector<BezierCurve> curves{straightCurve({0, 0}, {100, 0}), straightCurve({100, 0}, {100, 100})};
  // False asks for sampled curves. Each gives its first 25 samples, so the corner shared by the
  // two curves appears once.
  const auto points = bezierPathPoints(curves, false);
  ASSERT_EQ(points.size(), 50u);
  EXPECT_EQ(points[0], (BezierPoint{0, 0}));
  EXPECT_EQ(points[25], (BezierPoint{100, 0}));
  EXPECT_LT(points.back().y, 100);  // the path stops 1/25 of the curve short of its end
  EXPECT_NEAR(points.back().y, bezierPointAt(curves[1], 24.0 / 25).y, 1e-9);
}

TEST(BezierCurve, StraightBezierUsesCurveEnds) {
  const std::vector<BezierCurve> curves{straightCurve({0, 0}, {10, 0}), straightCurve({10, 0}, {10, 10}),
                                        straightCurve({10, 10}, {0, 10})};
  const auto points = bezierPathPoints(curves, true);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[3], (BezierPoint{0, 10}));
  EXPECT_EQ(bezierSegments(curves, true).size(), 3u);
  // Sampled segments do reach each curve's end: 3 curves x 25 steps = 75, against one segment per
  // curve when straight.
  EXPECT_EQ(bezierSegments(curves, false).size(), 75u);
  EXPECT_TRUE(bezierPathPoints({}, true).empty());
}

TEST(PathHeading, FollowsTheScreenDirections) {
  struct Case {
    // Heading 0 points up the screen, where y gets smaller, and -90 points right.
    double bx, by, heading;
  } cases[] = {{1, 0, -90}, {-1, 0, 90}, {0, 1, -180}, {0, -1, 0}, {1, 1, -45}, {-1, 1, 45}};
  for (const Case& c : cases) EXPECT_NEAR(pathHeadingDegrees(0, 0, c.bx, c.by), c.heading, 1e-9) << c.bx << "," << c.by;
  // Two equal points have no direction. The result is NaN instead of some default angle, so a
  // caller has to check it before turning a node.
  EXPECT_TRUE(std::isnan(pathHeadingDegrees(5, 5, 5, 5)));
}

// The box around a turned rectangle is w|cos| + h|sin| wide. For 100 x 100 at 45 degrees that is
// 70.71 + 70.71 = 141.42, and a quarter turn simply swaps the sides.
TEST(ParallaxGeometry, TurnedBoundingSize) {
  struct Case {
    double w, h, rotation, bw, bh;
  } cases[] = {{320, 100, 0, 320, 100}, {320, 100, 90, 100, 320}, {100, 100, 45, 100 * std::sqrt(2.0), 100 * std::sqrt(2.0)}};
  for (const Case& c : cases) {
    const ParallaxSize size = parallaxTurnedBoundingSize(c.w, c.h, c.rotation);
    EXPECT_NEAR(size.width, c.bw, 1e-9);
    EXPECT_NEAR(size.height, c.bh, 1e-9);
  }
}

TEST(ParallaxGeometry, ScreenNumbersWidenWithMembers) {
  ParallaxScreenNumbers numbers;
  numbers.include(160, 240, 320, 480);
  EXPECT_EQ(numbers.right, 1);
  EXPECT_EQ(numbers.left, -1);
  EXPECT_EQ(numbers.top, 1);
  EXPECT_EQ(numbers.bottom, -1);
  // 480 / 320 = 1.5 truncates to 1, and one further screen is added, giving 2. The other edges
  // keep their values, since including a member only ever widens the range.
  numbers.include(480, 240, 320, 480);
  EXPECT_EQ(numbers.right, 2);
  EXPECT_EQ(numbers.left, -1);
  numbers.include(-700, -1000, 320, 480);  // trunc toward zero: -2 screens left, -2 up
  EXPECT_EQ(numbers.left, -3);
  EXPECT_EQ(numbers.bottom, -3);
}

}  // namespace
