/*
 * Componentwise arithmetic for the vector; the mutators return the object itself, which lets the
 * header's static forms work on a by-value argument.
 */
#include "effects/vector2d.h"

#include <algorithm>
#include <cmath>

double Vector2D::magnitude() const { return std::sqrt(x * x + y * y); }

Vector2D& Vector2D::normalize() {
  const double length = magnitude();
  if (length > 0) div(length);
  return *this;
}

Vector2D& Vector2D::limit(double max) {
  // With max 3, (5, -9) becomes (3, -9).
  x = std::min(x, max);
  y = std::min(y, max);
  return *this;
}

Vector2D& Vector2D::add(const Vector2D& v) {
  x += v.x;
  y += v.y;
  return *this;
}

Vector2D& Vector2D::sub(const Vector2D& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}

Vector2D& Vector2D::mult(double s) {
  x *= s;
  y *= s;
  return *this;
}

Vector2D& Vector2D::div(double s) {
  x /= s;
  y /= s;
  return *this;
}

Vector2D& Vector2D::rotate(double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  // The new x waits in rx because y still needs the old one; (1, 0) turned by pi/2 gives about (0,
  // 1).
  const double rx = x * c - y * s;
  y = x * s + y * c;
  x = rx;
  return *this;
}
