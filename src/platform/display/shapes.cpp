/*
 * Hands rectangles, circles and lines to the draw list as local geometry, along with the
 * transform, fill colour and alpha to draw them with.
 */
#include "platform/display/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_batch.h"

namespace platform {

void Rect::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  list.box(blendMode(), toTarget, localBox(), fillColor(), alpha);
}

void Circle::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  // Enough segments that the edge stays smooth at the size it is drawn.
  const double pixelRadius = radius_ * std::sqrt(std::abs(toTarget.determinant()));
  // A radius of 10 drawn at scale 3 gives 30 * 1.2 = 36 segments. The upper limit must not exceed
  // the size of the points array below.
  const int segments = std::clamp(static_cast<int>(pixelRadius * 1.2), 16, 96);
  Point points[96];
  for (int i = 0; i < segments; ++i) {
    const double angle = 2 * 3.14159265358979323846 * i / segments;
    points[i] = {radius_ * std::cos(angle), radius_ * std::sin(angle)};
  }
  list.fan(blendMode(), toTarget, points, segments, fillColor(), alpha);
}

Line::Line(std::vector<Point> points, double width)
    : DisplayObject(Kind::line), points_(std::move(points)), width_(width) {}

LocalBox Line::localBox() const {
  if (points_.empty()) return {};
  // Starts from the first point, so the origin counts only if the line goes there.
  LocalBox b{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const Point& p : points_) {
    b.left = std::min(b.left, p.x);
    b.top = std::min(b.top, p.y);
    b.right = std::max(b.right, p.x);
    b.bottom = std::max(b.bottom, p.y);
  }
  // Half the stroke is added on every side, the ends too: (0, 0) to (10, 0) at width 4 measures
  // -2, -2 to 12, 2.
  const double half = width_ / 2;
  return {b.left - half, b.top - half, b.right + half, b.bottom + half};
}

void Line::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  // Starting at 1 means fewer than two points draw nothing.
  for (std::size_t i = 1; i < points_.size(); ++i)
    list.segment(blendMode(), toTarget, points_[i - 1], points_[i], width_, fillColor(), alpha);
}

}  // namespace platform
