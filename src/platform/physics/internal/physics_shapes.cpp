// A convex outline is cut into fans around its first vertex; a concave one is ear-clipped
// into triangles that are then merged back greedily across shared diagonals while the union
// stays convex and small enough (Hertel-Mehlhorn), which keeps the piece count low.
#include "platform/physics/internal/physics_shapes.h"

#include <box2d/b2_common.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_types.h"

namespace platform {
namespace {

using Outline = std::vector<b2Vec2>;
using IndexPolygon = std::vector<int>;

constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
constexpr float kMinArea = 1e-6f;    // m²; far above what Box2D's centroid check refuses
constexpr float kCollinear = 1e-9f;  // m²: twice the area of a triangle that counts as flat

float cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

float signedArea(const Outline& v) {
  float twice = 0;
  for (size_t i = 0; i < v.size(); ++i) twice += b2Cross(v[i], v[(i + 1) % v.size()]);
  return twice / 2;
}

// Drops points that Box2D would weld together, and points lying on a straight edge.
Outline cleaned(std::span<const float> points) {
  Outline welded;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    b2Vec2 p(points[i] / kPointsPerMetre, points[i + 1] / kPointsPerMetre);
    if (!p.IsValid()) return {};
    bool unique = std::none_of(welded.begin(), welded.end(),
                               [&](b2Vec2 q) { return b2DistanceSquared(p, q) < kWeldDistanceSquared; });
    if (unique) welded.push_back(p);
  }
  bool removed = true;
  while (removed && welded.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < welded.size(); ++i) {
      size_t n = welded.size();
      if (std::fabs(cross(welded[(i + n - 1) % n], welded[i], welded[(i + 1) % n])) < kCollinear) {
        welded.erase(welded.begin() + static_cast<long>(i));
        removed = true;
        break;
      }
    }
  }
  return welded;
}

bool isConvex(const Outline& v, const IndexPolygon& poly) {
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    if (cross(v[poly[i]], v[poly[(i + 1) % n]], v[poly[(i + 2) % n]]) <= kCollinear) return false;
  }
  return true;
}

bool pointInTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise outline; empty when the outline crosses itself.
std::vector<IndexPolygon> triangulate(const Outline& v) {
  std::vector<int> ring(v.size());
  for (size_t i = 0; i < v.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<IndexPolygon> triangles;
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size() && !clipped; ++i) {
      size_t n = ring.size();
      int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (cross(v[a], v[b], v[c]) <= kCollinear) continue;
      bool empty = std::none_of(ring.begin(), ring.end(), [&](int k) {
        return k != a && k != b && k != c && pointInTriangle(v[k], v[a], v[b], v[c]);
      });
      if (!empty) continue;
      triangles.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) return {};
  }
  triangles.push_back(ring);
  return triangles;
}

// The union of two polygons sharing the edge a-b (a then b in `first`), or empty.
IndexPolygon joined(const IndexPolygon& first, const IndexPolygon& second) {
  const size_t n = first.size(), m = second.size();
  for (size_t i = 0; i < n; ++i) {
    int a = first[i], b = first[(i + 1) % n];
    for (size_t j = 0; j < m; ++j) {
      if (second[j] != b || second[(j + 1) % m] != a) continue;
      IndexPolygon merged;
      for (size_t k = 0; k < n; ++k) merged.push_back(first[(i + 1 + k) % n]);  // b ... a
      for (size_t k = 2; k < m; ++k) merged.push_back(second[(j + k) % m]);     // after a ... before b
      return merged;
    }
  }
  return {};
}

void mergeConvex(const Outline& v, std::vector<IndexPolygon>& polygons) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < polygons.size() && !merged; ++i) {
      for (size_t j = i + 1; j < polygons.size() && !merged; ++j) {
        IndexPolygon both = joined(polygons[i], polygons[j]);
        if (both.empty() || both.size() > b2_maxPolygonVertices || !isConvex(v, both)) continue;
        polygons[i] = std::move(both);
        polygons.erase(polygons.begin() + static_cast<long>(j));
        merged = true;
      }
    }
  }
}

// Fans of at most eight vertices around the first one.
std::vector<IndexPolygon> fans(size_t count) {
  std::vector<IndexPolygon> pieces;
  for (size_t start = 1; start + 1 < count; start += b2_maxPolygonVertices - 2) {
    IndexPolygon piece{0};
    for (size_t k = start; k < count && piece.size() < b2_maxPolygonVertices; ++k) {
      piece.push_back(static_cast<int>(k));
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// Gift-wrapping hull: the last resort for an outline that crosses itself.
IndexPolygon hull(const Outline& v) {
  std::vector<int> order(v.size());
  for (size_t i = 0; i < v.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return v[a].x < v[b].x || (v[a].x == v[b].x && v[a].y < v[b].y); });
  IndexPolygon lower, upper;
  for (int k : order) {
    while (lower.size() >= 2 && cross(v[lower[lower.size() - 2]], v[lower.back()], v[k]) <= 0) lower.pop_back();
    lower.push_back(k);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    while (upper.size() >= 2 && cross(v[upper[upper.size() - 2]], v[upper.back()], v[*it]) <= 0) upper.pop_back();
    upper.push_back(*it);
  }
  lower.pop_back();
  upper.pop_back();
  lower.insert(lower.end(), upper.begin(), upper.end());
  return lower;
}

}  // namespace

std::vector<ConvexPiece> convexPieces(std::span<const float> points) {
  Outline outline = cleaned(points);
  if (outline.size() < 3) return {};
  if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());

  IndexPolygon whole(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) whole[i] = static_cast<int>(i);
  std::vector<IndexPolygon> polygons;
  if (isConvex(outline, whole)) {
    polygons = fans(outline.size());
  } else {
    if (signedArea(outline) >= kMinArea) polygons = triangulate(outline);
    if (polygons.empty()) {  // crosses itself: take the outline Box2D itself would, its hull
      Outline wrapped;
      for (int k : hull(outline)) wrapped.push_back(outline[k]);
      outline = std::move(wrapped);
      polygons = fans(outline.size());
    } else {
      mergeConvex(outline, polygons);
    }
  }

  std::vector<ConvexPiece> pieces;
  for (const IndexPolygon& polygon : polygons) {
    Outline corners;
    for (int k : polygon) corners.push_back(outline[k]);
    if (corners.size() < 3 || signedArea(corners) < kMinArea) continue;  // a sliver of the cut
    ConvexPiece piece;
    piece.count = static_cast<int>(corners.size());
    std::copy(corners.begin(), corners.end(), piece.vertices);
    pieces.push_back(piece);
  }
  return pieces;
}

}  // namespace platform
