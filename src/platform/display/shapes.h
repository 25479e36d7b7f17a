// shapes: untextured rectangles, circles and lines in the fill colour.
// Rectangles honour the anchor; a circle is centred on its position; a line's points are in
// its own coordinates (the first one usually at the origin) and it has a width in points.
#pragma once
#include <vector>

#include "platform/display/display.h"

namespace platform {

class Rect : public DisplayObject {
 public:
  Rect(double width, double height) : DisplayObject(Kind::rect), width_(width), height_(height) {}
  void setSize(double width, double height) {
    width_ = width;
    height_ = height;
  }
  LocalBox localBox() const override { return anchoredBox(width_, height_); }
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  double width_, height_;
};

class Circle : public DisplayObject {
 public:
  explicit Circle(double radius) : DisplayObject(Kind::circle), radius_(radius) {}
  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }
  LocalBox localBox() const override { return {-radius_, -radius_, radius_, radius_}; }
  bool containsLocalPoint(Point p) const override { return p.x * p.x + p.y * p.y <= radius_ * radius_; }
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  double radius_;
};

class Line : public DisplayObject {
 public:
  explicit Line(std::vector<Point> points, double width = 1);
  void append(Point p) { points_.push_back(p); }
  const std::vector<Point>& points() const { return points_; }
  double strokeWidth() const { return width_; }
  void setStrokeWidth(double width) { width_ = width; }
  LocalBox localBox() const override;
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  std::vector<Point> points_;
  double width_;
};

}  // namespace platform
