// display_math: points, colours and the 2D affine transforms of the display tree.
// A transform maps local points to its target space: p' = (a*x + c*y + tx, b*x + d*y + ty).
// Rotations are degrees clockwise on screen (y points down).
#pragma once
#include <cmath>

namespace platform {

struct Point {
  double x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  double width = 0, height = 0;
};

// Components 0..1; values above 1 are clamped when drawn.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

  // translate(x, y) * rotate(degrees) * scale(sx, sy): the local transform of a display object.
  static Affine place(double x, double y, double degrees, double sx, double sy) {
    const double radians = degrees * (3.14159265358979323846 / 180.0);
    const double cs = std::cos(radians), sn = std::sin(radians);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // (this * inner): inner applies first.
  Affine operator*(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
            b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }

  double determinant() const { return a * d - b * c; }

  // The inverse; a degenerate transform (a zero scale) maps everything to the origin.
  Affine inverted() const {
    const double det = determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace platform
