/*
 * Feeds outlines to convexPieces and checks the result by its geometry rather than by exact
 * vertices, so an outline may be cut differently as long as the piece count stays in bounds. Input
 * is x, y pairs in points; the pieces come back in metres.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/internal/physics_shapes.h"

using namespace platform;

namespace {

// Shoelace sum in square metres, positive when the vertices run counter-clockwise.
float area(const ConvexPiece& piece) {
  float twice = 0;
  for (int i = 0; i < piece.count; ++i) twice += b2Cross(piece.vertices[i], piece.vertices[(i + 1) % piece.count]);
  return twice / 2;
}

// Demands a strict left turn at each corner, so a leftover duplicate or straight-edge point fails
// too.
bool convex(const ConvexPiece& piece) {
  for (int i = 0; i < piece.count; ++i) {
    b2Vec2 a = piece.vertices[i], b = piece.vertices[(i + 1) % piece.count], c = piece.vertices[(i + 2) % piece.count];
    if (b2Cross(b - a, c - b) <= 0) return false;
  }
  return true;
}

struct Case {
  const char* name;
  std::vector<float> points;  // content points
  float area;                 // square points
  size_t minPieces, maxPieces;
};

std::vector<float> regular(int corners, float radius) {
  std::vector<float> points;
  for (int k = 0; k < corners; ++k) {
    points.push_back(radius * std::cos(k * 6.2831853f / corners));
    points.push_back(radius * std::sin(k * 6.2831853f / corners));
  }
  return points;
}

TEST(ConvexPieces, EveryOutlineBecomesCounterClockwiseConvexPiecesOfTheSameArea) {
  // Sixteen triangles from the centre, each half the squared radius times the sine of the angle
  // between its two long sides.
  const float hexadecagon = 16 * 0.5f * 30 * 30 * std::sin(6.2831853f / 16);
  // Sixteen corners make 14 triangles, and a Box2D polygon of 8 vertices covers 6 of them, so 3
  // pieces are the fewest possible. The L is a 60-point square less a 30-point one: 3600 - 900 =
  // 2700.
  const Case cases[] = {
      {"square as drawn", {0, 0, 30, 0, 30, 30, 0, 30}, 900, 1, 1},
      {"square the other way round", {0, 0, 0, 30, 30, 30, 30, 0}, 900, 1, 1},
      {"duplicate and straight-edge points", {0, 0, 0, 0, 15, 0, 30, 0, 30, 30, 0, 30}, 900, 1, 1},
      {"sixteen corners", regular(16, 30), hexadecagon, 3, 3},
      {"L shape", {0, 0, 60, 0, 60, 30, 30, 30, 30, 60, 0, 60}, 2700, 2, 3},
      {"crossing itself falls back to its hull", {0, 0, 30, 30, 30, 0, 0, 30}, 900, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ConvexPiece> pieces = convexPieces(c.points);
    EXPECT_GE(pieces.size(), c.minPieces);
    EXPECT_LE(pieces.size(), c.maxPieces);
    float total = 0;
    for (const ConvexPiece& piece : pieces) {
      EXPECT_GE(piece.count, 3);
      EXPECT_LE(piece.count, b2_maxPolygonVertices);
      EXPECT_TRUE(convex(piece));
      total += area(piece);
    }
    // A metre is 30 points, so a factor of 900 turns square metres into square points.
    EXPECT_NEAR(total * 900, c.area, c.area * 1e-3);
  }
}

TEST(ConvexPieces, DegenerateOutlinesGiveNothing) {
  // Covers too few points, no area, corners closer together than Box2D's tolerance, and a
  // coordinate that is not a number.
  const std::vector<float> outlines[] = {
      {}, {0, 0, 10, 10}, {0, 0, 10, 0, 20, 0}, {0, 0, 0.01f, 0, 0, 0.01f}, {0, 0, NAN, 1, 2, 2}, {5, 5, 5, 5, 5, 5, 5, 5}};
  for (const auto& outline : outlines) EXPECT_TRUE(convexPieces(outline).empty());
}

}  // namespace
