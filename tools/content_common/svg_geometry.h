// Geometry read from SVG sources: transforms, path data and the outlines of basic shapes,
// in the user units of the document.
#pragma once

#include "plist.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace content {

// x' = a x + c y + e, y' = b x + d y + f, as SVG writes matrix(a b c d e f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine then(const Affine& outer) const;  // this transform first, then outer
  bool isAxisAligned() const { return b == 0 && c == 0; }

  // Position, clockwise rotation in degrees and scale with the flip carried by the x scale.
  struct Parts {
    Point position;
    double angle = 0;
    double scaleX = 1, scaleY = 1;
  };
  Parts decompose() const;
};

Affine parseTransform(const std::string& text);

// The element's own transform composed with those of all its ancestors (the root's included).
Affine transformToDocument(const pugi::xml_node& element);

struct Segment {
  Point start, control1, control2, end;  // a straight segment has control1 = start, control2 = end
  bool straight = true;
};

struct Subpath {
  std::vector<Segment> segments;
  bool closed = false;
};

std::vector<Subpath> parsePathData(const std::string& d);

// The outline of a shape element as closed point lists in its own user units (curves flattened).
// Knows rect, circle, ellipse, polygon, polyline and path; other elements give nothing.
std::vector<std::vector<Point>> shapeOutlines(const pugi::xml_node& element);

// The centre lines of a shape's stroke: lines and polylines open, paths closed where they close,
// the other shapes closed.
struct Polyline {
  std::vector<Point> points;
  bool closed = false;
};
std::vector<Polyline> shapeCentreLines(const pugi::xml_node& element);

// A shape drawn only by its stroke: a line, or anything with fill none.
bool isStrokeOnly(const pugi::xml_node& element);
double strokeWidth(const pugi::xml_node& element);

bool isShapeElement(const pugi::xml_node& element);

// Numbers of an attribute such as "0 -10" or "1,2"; throws when a part is not a number.
std::vector<double> parseNumberList(const std::string& text, const std::string& what);
double parseNumber(const std::string& text, const std::string& what);
bool parseFlag(const std::string& text, const std::string& what);

}  // namespace content
