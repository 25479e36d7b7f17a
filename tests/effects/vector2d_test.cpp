/*
 * Exercises a vector of two doubles in two forms: methods that change the vector in place and
 * return it, so that calls chain, and static functions that return a new vector. A shared helper
 * compares both components to within 1e-12 and labels a failure with the operation.
 */
#include "effects/vector2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
void expectVector(const Vector2D& v, double x, double y, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-12) << what;
  EXPECT_NEAR(v.y, y, 1e-12) << what;
}
}  // namespace

TEST(Vector2D, InPlaceOperationsChangeTheVectorAndChain) {
  Vector2D v(3, 4);
  EXPECT_EQ(v.magnitude(), 5);
  // Step by step: (4, 5), (8, 10), (6, 10), (1.5, 2.5).
  v.add({1, 1}).mult(2).sub({2, 0}).div(4);
  expectVector(v, 1.5, 2.5, "add mult sub div");
  v = {3, 4};
  v.normalize();
  expectVector(v, 0.6, 0.8, "normalize");
  Vector2D zero;
  zero.normalize();
  expectVector(zero, 0, 0, "a zero vector stays zero");
  v = {5, -7};
  // Each component is capped on its own, so 5 becomes 2 and -7 passes.
  v.limit(2);
  expectVector(v, 2, -7, "limit caps only from above");
  v = {1, 0};
  // Radians; the cosine of a quarter turn is not exactly 0 in doubles, hence the tolerance.
  v.rotate(M_PI / 2);
  expectVector(v, 0, 1, "rotate a quarter turn");
  EXPECT_EQ(Vector2D(2, 3).dot({4, -1}), 5);
  expectVector(Vector2D(2, 3).perpendicular(), 3, -2, "perpendicular");
  EXPECT_TRUE(Vector2D(1, 2).equals({1, 2}));
  EXPECT_FALSE(Vector2D(1, 2).equals({1, 2.5}));
}

TEST(Vector2D, StaticFormsLeaveTheirArgumentsAlone) {
  const Vector2D a(3, 4), b(1, -2);
  expectVector(Vector2D::Add(a, b), 4, 2, "Add");
  expectVector(Vector2D::Sub(a, b), 2, 6, "Sub");
  expectVector(Vector2D::Mult(a, 2), 6, 8, "Mult");
  expectVector(Vector2D::Div(a, 2), 1.5, 2, "Div");
  expectVector(Vector2D::Normalize(a), 0.6, 0.8, "Normalize");
  expectVector(Vector2D::Normalize({}), 0, 0, "Normalize zero");
  expectVector(Vector2D::Limit(a, 3.5), 3, 3.5, "Limit");
  expectVector(Vector2D::Perpendicular(a), 4, -3, "Perpendicular");
  Vector2D copy = a.copy();
  copy.add(b);
  expectVector(a, 3, 4, "the original after all of them");
}
