// path_node_heading: the direction a sprite faces on a path step, in degrees.
// For the step A -> B the heading is atan((A.y - B.y) / (A.x - B.x)) in degrees, + 90 when
// B lies left of A and - 90 otherwise, so right is -90, left 90, down -180 and up 0 (a
// vertical step divides by +0). Two equal points have no direction: the result is NaN and
// callers keep the heading they had.
#pragma once
#include <cmath>

inline double pathHeadingDegrees(double ax, double ay, double bx, double by) {
  constexpr double degreesPerRadian = 180.0 / 3.14159265358979323846;
  const double base = std::atan((ay - by) / (ax - bx)) * degreesPerRadian;
  return bx - ax < 0 ? base + 90 : base - 90;
}
