/*
 * Evaluates cubic curves at evenly spaced parameters and joins the results into path points or
 * line segments; the straight forms skip the sampling and use just the curve ends.
 */
#include "loader/nodes/bezier_curve.h"

BezierPoint bezierPointAt(const BezierCurve& c, double t) {
  const double u = 1 - t;
  // The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
  const double a = u * u * u, b = 3 * t * u * u, d = 3 * t * t * u, e = t * t * t;
  return {a * c.start.x + b * c.startControl.x + d * c.endControl.x + e * c.end.x,
          a * c.start.y + b * c.startControl.y + d * c.endControl.y + e * c.end.y};
}

BezierSamples sampleBezierCurve(const BezierCurve& curve) {
  // t accumulates 1/25 as the editor does, so the last sample is t = 1 up to rounding.
  constexpr double step = 1.0 / 25.0;
  BezierSamples samples{};
  double t = 0;
  // The bound on k keeps the index inside the array. All 26 slots are filled, since t is about 1
  // at k = 25, below the limit of 1.04.
  for (int k = 0; k < kBezierSamplesPerCurve && t <= 1 + step; ++k, t += step) samples[k] = bezierPointAt(curve, t);
  return samples;
}

std::vector<BezierPoint> bezierPathPoints(const std::vector<BezierCurve>& curves, bool straight) {
  std::vector<BezierPoint> points;
  if (curves.empty()) return points;
  if (straight) {
    points.reserve(curves.size() + 1);
    for (const BezierCurve& curve : curves) points.push_back(curve.start);
    points.push_back(curves.back().end);
    return points;
  }
  points.reserve(curves.size() * kBezierSamplesPerCurve);
  for (const BezierCurve& curve : curves) {
    const BezierSamples samples = sampleBezierCurve(curve);
    points.insert(points.end(), samples.begin(), samples.end());
    // Drops the curve's end, which a joining curve repeats as its start; two curves give 50
    // points.
    points.pop_back();
  }
  return points;
}

std::vector<BezierSegment> bezierSegments(const std::vector<BezierCurve>& curves, bool straight) {
  std::vector<BezierSegment> segments;
  if (straight) {
    for (const BezierCurve& curve : curves) segments.push_back({curve.start, curve.end});
    return segments;
  }
  segments.reserve(curves.size() * (kBezierSamplesPerCurve - 1));
  for (const BezierCurve& curve : curves) {
    const BezierSamples samples = sampleBezierCurve(curve);
    for (int k = 1; k < kBezierSamplesPerCurve; ++k) segments.push_back({samples[k - 1], samples[k]});
  }
  return segments;
}
