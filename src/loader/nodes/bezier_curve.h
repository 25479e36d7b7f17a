// bezier_curve: the sampling every bezier node shares for drawing, paths and bodies.
// A cubic curve B(t) = (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3 is sampled at
// t = k/25 for k = 0..25, stepping t by 1/25 while t <= 1 + 1/25: 26 samples, 25 segments.
// A path keeps each curve's first 25 samples (its end point is the next curve's start) and
// so stops 1/25 of the last curve short of its end; a straight bezier keeps the curve ends.
#pragma once
#include <array>
#include <vector>

struct BezierPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const BezierPoint&, const BezierPoint&) = default;
};

struct BezierCurve {
  BezierPoint start, startControl, endControl, end;
};

inline constexpr int kBezierSamplesPerCurve = 26;

using BezierSamples = std::array<BezierPoint, kBezierSamplesPerCurve>;

BezierPoint bezierPointAt(const BezierCurve& curve, double t);
BezierSamples sampleBezierCurve(const BezierCurve& curve);

// Points a sprite travels along: curves by their samples, straight beziers by their ends.
std::vector<BezierPoint> bezierPathPoints(const std::vector<BezierCurve>& curves, bool straight);

struct BezierSegment {
  BezierPoint from, to;
};

// The segments that are drawn and that make a segment body, in curve order.
std::vector<BezierSegment> bezierSegments(const std::vector<BezierCurve>& curves, bool straight);
