// A bezier: <path data-kind="bezier" id d> with straight and cubic segments in document
// coordinates. data-path="true" lets sprites follow it, data-visible="true" draws it with the
// path's stroke, data-body gives it a body of its segments.
#include "attributes.h"
#include "bodies.h"
#include "node_builders.h"
#include "source_error.h"
#include "svg_geometry.h"

#include <cstdio>

namespace levels {

using namespace content;

namespace {

// "#rgb" or "#rrggbb" as the rectangle form of a colour (components 0 to 1).
Plist colour(const pugi::xml_node& element, const std::string& value) {
  // These starting values stand when the value is empty or "none", so a bezier without a stroke
  // colour is written as white, not left without a colour.
  unsigned r = 255, g = 255, b = 255;
  if (value.size() == 7 && value[0] == '#') {
    std::sscanf(value.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
  } else if (value.size() == 4 && value[0] == '#') {
    std::sscanf(value.c_str() + 1, "%1x%1x%1x", &r, &g, &b);
    // One hex digit d stands for the pair dd, which is d * 17: "#f80" reads as 15, 8, 0 and
    // becomes 255, 136, 0, the same as "#ff8800".
    r *= 17, g *= 17, b *= 17;
  } else if (!value.empty() && value != "none") {
    throw SourceError(describe(element) + " stroke must be written #rrggbb, not \"" + value + "\"");
  }
  return Plist::rect(r / 255.0, g / 255.0, b / 255.0, 1);
}

// The position in names is the number written as the body's Type, so the order of the list is part
// of the document format. A missing data-body gives 3, "none", the value bezierNode compares with
// to set hasBody.
int bodyType(const pugi::xml_node& element) {
  static const char* names[] = {"static", "kinematic", "dynamic", "none"};
  std::string body = text(element, "data-body", "none");
  for (int k = 0; k < 4; ++k) {
    if (body == names[k]) return k;
  }
  throw SourceError(describe(element) + " data-body must be static, kinematic, dynamic or none, not \"" + body + "\"");
}

}  // namespace

// Expects facts.name to be filled in by the caller and adds the tag, isPath, hasBody and, through
// customClassInfo, the class details. Anything malformed throws a SourceError that names the
// element.
Plist bezierNode(const pugi::xml_node& element, NodeFacts& facts) {
  if (std::string(element.name()) != "path") throw SourceError(describe(element) + " a bezier must be a <path>");
  auto subpaths = parsePathData(element.attribute("d").value());
  // Curves is one flat list with a single IsClosed flag, which could not show a gap between two
  // subpaths; a path without segments would leave it empty.
  if (subpaths.size() != 1 || subpaths[0].segments.empty())
    throw SourceError(describe(element) + " a bezier must be one unbroken path");
  // An affine map carries a cubic's control points to those of the mapped curve, so converting the
  // four points of a segment is exact and needs no subdivision.
  const Affine toDocument = transformToDocument(element);

  Plist curves = Plist::array();
  // Stays true until the first cubic segment; a single curve among straight pieces makes
  // IsSimpleLine false for the whole bezier.
  bool straight = true;
  for (const Segment& s : subpaths[0].segments) {
    straight = straight && s.straight;
    Plist curve = Plist::dict();
    curve.set("StartPoint", Plist::point(toDocument.apply(s.start)));
    curve.set("StartControlPoint", Plist::point(toDocument.apply(s.control1)));
    curve.set("EndControlPoint", Plist::point(toDocument.apply(s.control2)));
    curve.set("EndPoint", Plist::point(toDocument.apply(s.end)));
    curves.add(std::move(curve));
  }

  facts.tag = tagOf(element);
  facts.isPath = flag(element, "data-path", false);
  const int type = bodyType(element);
  facts.hasBody = type != 3;

  Plist texture = Plist::dict();
  texture.set("UniqueName", Plist::string(facts.name));
  texture.set("Tag", Plist::integer(facts.tag));
  texture.set("ZOrder", Plist::integer(integer(element, "data-z", 0)));
  texture.set("IsClosed", Plist::boolean(subpaths[0].closed));
  texture.set("IsTile", Plist::boolean(false));
  texture.set("IsSimpleLine", Plist::boolean(straight));
  texture.set("IsPath", Plist::boolean(facts.isPath));
  texture.set("IsDrawable", Plist::boolean(flag(element, "data-visible", false)));
  texture.set("Color", colour(element, text(element, "stroke")));
  texture.set("LineWidth", Plist::real(number(element, "stroke-width", 1)));
  texture.set("LineColor", colour(element, text(element, "stroke")));
  texture.set("Curves", std::move(curves));

  Plist physics = Plist::dict();
  physics.set("Type", Plist::integer(type));
  setMaterial(physics, element, 1);
  physics.set("FixedRot", Plist::boolean(flag(element, "data-fixed-rotation", false)));
  physics.set("IsSensor", Plist::boolean(flag(element, "data-sensor", false)));
  physics.set("TileVertices", Plist::array());

  Plist node = Plist::dict();
  node.set("NodeType", Plist::string("KPBezier"));
  node.set("UniqueName", Plist::string(facts.name));
  node.set("TextureProperties", std::move(texture));
  node.set("PhysicsProperties", std::move(physics));
  // The key is left out altogether for a bezier without data-class.
  if (auto info = customClassInfo(element, facts)) node.set("CustomClassInfo", std::move(*info));
  return node;
}

}  // namespace levels
