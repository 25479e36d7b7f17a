// Splits a simple polygon into convex pieces of at most eight corners, the most a physics
// polygon takes: convex outlines are cut into fans, others are ear-clipped into triangles that
// are then merged again wherever the union stays convex.
#pragma once

#include "plist.h"

#include <vector>

namespace content {

constexpr size_t maxPolygonCorners = 8;

// Throws SourceError for an outline that encloses no area or crosses itself.
std::vector<std::vector<Point>> convexPieces(std::vector<Point> outline);

}  // namespace content
