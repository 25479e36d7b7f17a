/*
 * Turns SVG shapes into fixture descriptions and wraps a list of them in a body description. A
 * stroke-only shape becomes boxes along its line, a suitable circle or rect is kept as a size, and
 * everything else is flattened to outlines and cut into convex polygons. Each route ends in
 * setShape, so a fixture has the same keys whichever one it took. Shapes that yield nothing usable
 * are refused with a SourceError that names the element.
 */
#include "bodies.h"

#include "attributes.h"
#include "convex_pieces.h"
#include "source_error.h"

#include <cmath>
#include <cstring>

namespace content {

namespace {

constexpr double nearlyZero = 1e-6;

bool contains(const std::vector<Point>& outline, Point p) {
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Point &a = outline[i], &b = outline[j];
    // Counts the edges crossed by a ray from p towards larger x; an odd count means inside. The
    // first test passes only edges with one end above p.y and the other not, so horizontal edges
    // drop out and the division is never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// A path whose pieces lie one inside the other draws a hole; as a body every piece would be solid.
void refuseHoles(const pugi::xml_node& shape, const std::vector<std::vector<Point>>& outlines) {
  // Both orders of each pair are tried, since either piece may be the outer one. One corner is
  // enough to decide, because pieces that do not cross lie wholly inside or wholly outside each
  // other.
  for (size_t i = 0; i < outlines.size(); ++i) {
    for (size_t j = 0; j < outlines.size(); ++j) {
      if (i != j && !outlines[i].empty() && outlines[j].size() >= 3 && contains(outlines[j], outlines[i].front())) {
        throw SourceError(describe(shape) +
                          " has a hole, which a body cannot have; draw each wall as a shape of its own");
      }
    }
  }
}

// True when the map keeps circles round: both axes are stretched by the same length and stay at
// right angles. Rotation and mirroring pass, skew and unequal scaling do not.
bool isUniform(const Affine& m) {
  return std::abs(std::hypot(m.a, m.b) - std::hypot(m.c, m.d)) < nearlyZero &&
         std::abs(m.a * m.c + m.b * m.d) < nearlyZero;
}

Plist fixtureSettings(const pugi::xml_node& shape, const std::string& name) {
  Plist f = Plist::dict();
  f.set("Name", Plist::string(name));
  f.set("Tag", Plist::integer(integer(shape, "data-fixture-tag", 0)));
  setMaterial(f, shape, 1);
  f.set("IsSensor", Plist::boolean(flag(shape, "data-sensor", false)));
  return f;
}

// Polygon fixtures pass their corner lists with zero size and offset; circles and rects pass an
// empty list and are described by width, height and offset instead.
void setShape(Plist& f, Plist polygons, bool circle, double width, double height, Point offset) {
  f.set("Fixture", std::move(polygons));
  f.set("IsCircle", Plist::boolean(circle));
  f.set("KPWidth", Plist::real(width));
  f.set("KPHeight", Plist::real(height));
  f.set("KPShapePositionOffset", Plist::point(offset));
}

}  // namespace

void setMaterial(Plist& description, const pugi::xml_node& element, double defaultDensity) {
  description.set("Density", Plist::real(number(element, "data-density", defaultDensity)));
  description.set("Friction", Plist::real(number(element, "data-friction", 0.5)));
  description.set("Restitution", Plist::real(number(element, "data-restitution", 0)));
  description.set("Category", Plist::integer(integer(element, "data-category", 1)));
  description.set("Mask", Plist::integer(integer(element, "data-mask", 65535)));
  description.set("Group", Plist::integer(integer(element, "data-group", 0)));
}

Plist fixtureFromShape(const pugi::xml_node& shape, const Affine& toBody, const std::string& name) {
  Plist f = fixtureSettings(shape, name);
  Plist polygons = Plist::array();
  auto addPiece = [&](const std::vector<Point>& piece) {
    Plist corners = Plist::array();
    for (const Point& p : piece) corners.add(Plist::point(p));
    polygons.add(std::move(corners));
  };
  // The flip of y comes after toBody, since the body frame still has y down. It also reverses the
  // winding of an outline, which does no harm because convexPieces orients its input itself.
  auto toYUp = [&](const std::vector<Point>& points) {
    std::vector<Point> yUp;
    for (const Point& p : points) {
      Point q = toBody.apply(p);
      yUp.push_back({q.x, -q.y});
    }
    return yUp;
  };
  if (isStrokeOnly(shape)) {
    // What is drawn is the stroke: each straight piece of it becomes a box as wide as the stroke.
    const double half = strokeWidth(shape) / 2;
    for (const Polyline& line : shapeCentreLines(shape)) {
      if (line.points.size() < 2) continue;
      // A closed line has one more segment, from the last point back to the first: four points
      // give four boxes when closed and three when open.
      const size_t count = line.closed ? line.points.size() : line.points.size() - 1;
      for (size_t k = 0; k < count; ++k) {
        Point a = line.points[k], b = line.points[(k + 1) % line.points.size()];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points have no direction, and the normal below would divide by zero.
        if (length == 0) continue;
        // The segment's normal, scaled to half the stroke width. From (0,0) to (10,0) with a
        // stroke of 2 it is (0,1), so the box spans y from -1 to 1.
        double nx = -(b.y - a.y) / length * half, ny = (b.x - a.x) / length * half;
        auto quad = toYUp({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
        for (const auto& piece : convexPieces(quad)) addPiece(piece);
      }
    }
    if (polygons.items().empty()) throw SourceError(describe(shape) + " draws no stroke that could become a body");
    setShape(f, std::move(polygons), false, 0, 0, {0, 0});
    return f;
  }
  const char* kind = shape.name();
  // A circle stretched unevenly is an ellipse, so it goes on to the outline route below.
  if (std::strcmp(kind, "circle") == 0 && isUniform(toBody)) {
    Point centre = toBody.apply({number(shape, "cx", 0), number(shape, "cy", 0)});
    // Only a circle centred on the body's origin is written as a true circle, with no offset; one
    // lying elsewhere becomes polygons.
    if (std::hypot(centre.x, centre.y) < nearlyZero) {
      // The length of the mapped x axis is the scale, which holds for every direction because
      // isUniform has passed: r 5 at scale 2 gives a diameter of 20.
      double diameter = 2 * number(shape, "r", 0) * std::hypot(toBody.a, toBody.b);
      setShape(f, Plist::array(), true, diameter, diameter, {0, 0});
      return f;
    }
  }
  if (std::strcmp(kind, "rect") == 0 && toBody.isAxisAligned()) {
    double x = number(shape, "x", 0), y = number(shape, "y", 0), w = number(shape, "width", 0),
           h = number(shape, "height", 0);
    Point centre = toBody.apply({x + w / 2, y + h / 2});
    // A mirroring map has a negative scale, hence the absolute values. The centre is given in the
    // body frame as it is, without the flip that polygon corners get.
    setShape(f, Plist::array(), false, std::abs(w * toBody.a), std::abs(h * toBody.d), centre);
    return f;
  }
  auto outlines = shapeOutlines(shape);
  if (outlines.empty()) throw SourceError(describe(shape) + " is not a shape that can become a body");
  refuseHoles(shape, outlines);
  for (const auto& outline : outlines) {
    std::vector<std::vector<Point>> pieces;
    try {
      pieces = convexPieces(toYUp(outline));
    } catch (const SourceError& e) {
      // Messages from convexPieces speak only of an outline, so the element's name is put in front
      // here.
      throw SourceError(describe(shape) + ": " + e.what());
    }
    for (const auto& piece : pieces) addPiece(piece);
  }
  setShape(f, std::move(polygons), false, 0, 0, {0, 0});
  return f;
}

Plist bodyDescription(const pugi::xml_node& settings, Plist fixtures) {
  static const char* types[] = {"static", "kinematic", "dynamic"};
  std::string type = text(settings, "data-body", "static");
  // The position in the list is the number written as Type: static 0, kinematic 1, dynamic 2. It
  // stays -1 when no name matches, which is then refused.
  long long typeNumber = -1;
  for (int k = 0; k < 3; ++k) {
    if (type == types[k]) typeNumber = k;
  }
  if (typeNumber < 0)
    throw SourceError(describe(settings) + " data-body must be static, kinematic or dynamic, not \"" + type + "\"");

  Plist body = Plist::dict();
  body.set("HandledByRV", Plist::boolean(false));
  body.set("Type", Plist::integer(typeNumber));
  body.set("RV_ComplexShapes", std::move(fixtures));
  body.set("FixedRot", Plist::boolean(flag(settings, "data-fixed-rotation", false)));
  body.set("IsBullet", Plist::boolean(flag(settings, "data-bullet", false)));
  body.set("CanSleep", Plist::boolean(flag(settings, "data-can-sleep", true)));
  body.set("LinearDamping", Plist::real(number(settings, "data-linear-damping", 0)));
  body.set("AngularDamping", Plist::real(number(settings, "data-angular-damping", 0)));
  body.set("AngularVelocity", Plist::real(number(settings, "data-angular-velocity", 0)));
  body.set("GravityScale", Plist::real(number(settings, "data-gravity-scale", 1)));
  body.set("LinearVelocity", Plist::point(pair(settings, "data-linear-velocity", {0, 0})));
  return body;
}

Plist noBody() {
  Plist body = Plist::dict();
  // Type 3 lies just past the 0 to 2 that bodyDescription writes, which keeps the absence of a
  // body apart from a static one.
  body.set("HandledByRV", Plist::boolean(false));
  body.set("Type", Plist::integer(3));
  return body;
}

}  // namespace content
