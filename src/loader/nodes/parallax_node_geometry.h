// parallax_node_geometry: the sizes and screen counts a continuous parallax wraps by.
// A member wraps when its turned bounding box has left the screen; the box of a w x h sprite
// turned by r is the span of its corners (+-w/2, +-h/2) under x' = x cos r + y sin r,
// y' = -x sin r + y cos r. Screen numbers say how many screens the members cover on each side
// of the first one: n = trunc(x / W) widens right to n + 1 and left to n - 1, likewise in y.
#pragma once

struct ParallaxSize {
  double width = 0;
  double height = 0;
};

ParallaxSize parallaxTurnedBoundingSize(double width, double height, double rotationDegrees);

struct ParallaxScreenNumbers {
  int right = 1;
  int left = 0;
  int top = 0;
  int bottom = 0;

  // Widens the numbers for a member that starts at (x, y) on a screen of the given size.
  void include(double x, double y, double screenWidth, double screenHeight);
};
