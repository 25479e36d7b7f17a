// physics_shapes: turns an editor polygon into convex pieces that Box2D accepts.
// Editor polygons come in either winding, may hold more than Box2D's eight vertices or be
// concave; they are welded like Box2D welds (so it never sees a different outline), wound
// counter-clockwise, and split into convex pieces of at most eight vertices. A polygon with
// no area left is degenerate: it gives no piece.
#pragma once
#include <box2d/b2_math.h>
#include <box2d/b2_settings.h>

#include <span>
#include <vector>

namespace platform {

struct ConvexPiece {
  int count = 0;
  b2Vec2 vertices[b2_maxPolygonVertices];
};

// Points are a flat x1, y1, x2, y2, ... list in content points; pieces are in metres.
std::vector<ConvexPiece> convexPieces(std::span<const float> points);

}  // namespace platform
