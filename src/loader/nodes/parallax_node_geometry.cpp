/*
 * Supplies the measurements for wrapping: the upright box around a turned sprite, and the range of
 * whole screens that member positions reach.
 */
#include "loader/nodes/parallax_node_geometry.h"

#include <algorithm>
#include <cmath>

// Turns the four corners about the centre and measures their spread: 100 by 50 at 90 degrees gives
// 50 by 100.
ParallaxSize parallaxTurnedBoundingSize(double width, double height, double rotationDegrees) {
  const double r = rotationDegrees * 3.14159265358979323846 / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  const double a = width / 2, b = height / 2;
  const double corners[4][2] = {{-a, b}, {a, b}, {a, -b}, {-a, -b}};
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i][0] * c + corners[i][1] * s;
    const double y = -corners[i][0] * s + corners[i][1] * c;
    if (i == 0) {
      minX = maxX = x;
      minY = maxY = y;
      continue;
    }
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  return {maxX - minX, maxY - minY};
}

namespace {

// Screens from the first one; far beyond any level (and within int for the +-1 below) or 0
// for what is not a number.
int screensAway(double position, double screen) {
  constexpr double kFarthest = 1e6;
  const double screens = std::trunc(position / screen);
  // NaN is caught first since clamp would let it through, and casting it to int is undefined.
  return std::isnan(screens) ? 0 : static_cast<int>(std::clamp(screens, -kFarthest, kFarthest));
}

}  // namespace

// The range only grows. With screens 480 wide, x 700 is screen 1 and lifts right to at least 2;
// top belongs to larger y.
void ParallaxScreenNumbers::include(double x, double y, double screenWidth, double screenHeight) {
  const int n = screensAway(x, screenWidth);
  const int m = screensAway(y, screenHeight);
  if (right <= n) right = n + 1;
  if (n <= left) left = n - 1;
  if (top <= m) top = m + 1;
  if (m <= bottom) bottom = m - 1;
}
