// vector2d: the small 2D vector of the effects' geometry.
// Lower-case operations change the vector itself (and return it, so they chain); the
// capitalised static forms leave their arguments alone and return a new vector.
#pragma once

struct Vector2D {
  double x = 0, y = 0;

  Vector2D() = default;
  Vector2D(double x, double y) : x(x), y(y) {}

  Vector2D copy() const { return *this; }
  double magnitude() const;
  Vector2D perpendicular() const { return {y, -x}; }
  Vector2D& normalize();        // a zero vector stays zero
  Vector2D& limit(double max);  // caps each component from above only
  bool equals(const Vector2D& other) const { return x == other.x && y == other.y; }
  Vector2D& add(const Vector2D& v);
  Vector2D& sub(const Vector2D& v);
  Vector2D& mult(double s);
  Vector2D& div(double s);
  double dot(const Vector2D& v) const { return x * v.x + y * v.y; }
  Vector2D& rotate(double radians);

  static Vector2D Perpendicular(const Vector2D& v) { return v.perpendicular(); }
  static Vector2D Normalize(Vector2D v) { return v.normalize(); }
  static Vector2D Limit(Vector2D v, double max) { return v.limit(max); }
  static Vector2D Add(Vector2D a, const Vector2D& b) { return a.add(b); }
  static Vector2D Sub(Vector2D a, const Vector2D& b) { return a.sub(b); }
  static Vector2D Mult(Vector2D v, double s) { return v.mult(s); }
  static Vector2D Div(Vector2D v, double s) { return v.div(s); }
};
