/*
 * Cuts an outline into convex polygons that respect the corner limit. The outline is first cleaned
 * of needless corners and turned counter-clockwise, which the convexity test, the ear clipping and
 * the merging all rely on. A convex outline is then cut straight into fans; any other is clipped
 * into triangles, which are joined pairwise until no pair can be merged.
 */
#include "convex_pieces.h"

#include "source_error.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double epsilon = 1e-9;

// Twice the signed area of the triangle o, a, b: positive for a left turn in a y-up frame, and
// zero when the three lie on one line.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise corners: (0,0), (2,0), (2,1), (0,1) gives 2, and
// the reverse order gives -2.
double signedArea(const std::vector<Point>& p) {
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// Drops repeated corners and corners on a straight line between their neighbours.
std::vector<Point> simplified(const std::vector<Point>& points) {
  std::vector<Point> p;
  for (const Point& q : points) {
    if (p.empty() || std::abs(p.back().x - q.x) > epsilon || std::abs(p.back().y - q.y) > epsilon) p.push_back(q);
  }
  // The loop above compares neighbours only, so a closing point that repeats the first one is
  // removed here.
  while (p.size() > 1 && std::abs(p.front().x - p.back().x) <= epsilon && std::abs(p.front().y - p.back().y) <= epsilon)
    p.pop_back();
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < p.size(); ++i) {
      const Point& prev = p[(i + p.size() - 1) % p.size()];
      const Point& next = p[(i + 1) % p.size()];
      if (std::abs(cross(prev, p[i], next)) <= epsilon) {
        p.erase(p.begin() + static_cast<long>(i));
        changed = true;
        // Removing a corner gives its neighbours new neighbours and shifts the indices, so the
        // scan starts again from the beginning.
        break;
      }
    }
  }
  return p;
}

// Counter-clockwise in a y-up frame is positive area; the caller orients the outline so.
bool isConvex(const std::vector<Point>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -epsilon) return false;
  }
  return true;
}

bool inside(Point q, Point a, Point b, Point c) {
  // Strictly inside a counter-clockwise triangle: points on an edge do not count and so do not
  // block an ear.
  return cross(a, b, q) > epsilon && cross(b, c, q) > epsilon && cross(c, a, q) > epsilon;
}

std::vector<std::vector<Point>> earClip(std::vector<Point> p) {
  std::vector<std::vector<Point>> triangles;
  while (p.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < p.size() && !clipped; ++i) {
      size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
      // A corner that turns inwards or lies flat cannot be an ear.
      if (cross(p[ia], p[i], p[ic]) <= epsilon) continue;
      bool empty = true;
      for (size_t k = 0; k < p.size() && empty; ++k) {
        if (k != ia && k != i && k != ic && inside(p[k], p[ia], p[i], p[ic])) empty = false;
      }
      if (!empty) continue;
      triangles.push_back({p[ia], p[i], p[ic]});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
    }
    // A simple polygon with more than three corners has an ear to clip, so finding none is taken
    // as a sign of crossing edges. Each round removes one corner, so n corners end as n - 2
    // triangles.
    if (!clipped) throw SourceError("an outline crosses itself and cannot become a body");
  }
  triangles.push_back(p);
  return triangles;
}

bool samePoint(Point a, Point b) { return std::abs(a.x - b.x) <= epsilon && std::abs(a.y - b.y) <= epsilon; }

// Joins two pieces along a shared edge when the result is convex and small enough.
bool tryMerge(const std::vector<Point>& a, const std::vector<Point>& b, std::vector<Point>& merged) {
  // The two shared corners are counted once: a triangle and a quad make 5 corners. The limit is
  // applied before flat corners are dropped.
  if (a.size() + b.size() - 2 > maxPolygonCorners) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    Point a0 = a[i], a1 = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      // Both pieces run counter-clockwise, so an edge they share is walked in opposite directions:
      // a0 to a1 in one, a1 to a0 in the other.
      if (!samePoint(b[j], a1) || !samePoint(b[(j + 1) % b.size()], a0)) continue;
      merged.clear();
      for (size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);  // a1 … a0
      for (size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);      // b after a0, up to before a1
      merged = simplified(merged);
      return merged.size() >= 3 && isConvex(merged);
    }
  }
  return false;
}

}  // namespace

std::vector<std::vector<Point>> convexPieces(std::vector<Point> outline) {
  std::vector<Point> p = simplified(outline);
  if (p.size() < 3 || std::abs(signedArea(p)) <= epsilon)
    throw SourceError("an outline encloses no area and cannot become a body");
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());

  std::vector<std::vector<Point>> pieces;
  if (isConvex(p)) {
    // Each fan holds p[0] and up to seven further corners, and the next one starts on the last
    // corner of the previous, so they share an edge. Ten corners give one fan of p[0] to p[7] and
    // one of p[0], p[7], p[8], p[9].
    for (size_t first = 1; first + 1 < p.size(); first += maxPolygonCorners - 2) {
      std::vector<Point> fan{p[0]};
      for (size_t k = first; k < p.size() && k < first + maxPolygonCorners - 1; ++k) fan.push_back(p[k]);
      pieces.push_back(fan);
    }
    return pieces;
  }

  pieces = earClip(p);
  bool merged = true;
  // The search restarts after every merge because the joined piece may now fit others. Each merge
  // leaves one piece fewer, so the loop ends.
  while (merged) {
    merged = false;
    std::vector<Point> joined;
    for (size_t i = 0; i < pieces.size() && !merged; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
        if (tryMerge(pieces[i], pieces[j], joined)) {
          pieces[i] = joined;
          pieces.erase(pieces.begin() + static_cast<long>(j));
          merged = true;
        }
      }
    }
  }
  return pieces;
}

}  // namespace content
