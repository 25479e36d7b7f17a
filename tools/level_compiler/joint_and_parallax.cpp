// Joints: <line data-kind="joint" id data-type data-a data-b x1 y1 x2 y2>, the line's ends being
// the anchors on sprite A and sprite B in document coordinates. Documents keep anchors relative to
// each sprite's position and before its scale, so they are divided by it here.
// Parallax nodes: <g data-kind="parallax" id data-continuous data-direction data-speed/> over
// the sprites that name them in data-parallax.
#include "attributes.h"
#include "node_builders.h"
#include "source_error.h"
#include "svg_geometry.h"

namespace levels {

using namespace content;

namespace {

// The numbers are the ones written as the joint's Type. They are not consecutive, since 4 and 7
// are left out, so they cannot be replaced by positions in the table.
int jointType(const pugi::xml_node& element) {
  static const std::pair<const char*, int> kinds[] = {{"distance", 0}, {"revolute", 1}, {"prismatic", 2}, {"pulley", 3},
                                                      {"wheel", 5},    {"weld", 6},     {"friction", 8}};
  std::string type = text(element, "data-type");
  for (const auto& [name, number] : kinds) {
    if (type == name) return number;
  }
  throw SourceError(describe(element) +
                    " data-type must be distance, revolute, prismatic, pulley, wheel, weld or friction, not \"" + type +
                    "\"");
}

// Undoes the sprite's position first and then its scale: an anchor at (120, 60) on a sprite at
// (100, 50) with scales 2 and 0.5 becomes (10, 20). Both scales are divisors and must not be zero.
// Without a sprite the result is (0, 0), not the document point.
Point relativeAnchor(Point anchor, const SpritePlacement* sprite) {
  if (!sprite) return {0, 0};
  return {(anchor.x - sprite->position.x) / sprite->scaleX, (anchor.y - sprite->position.y) / sprite->scaleY};
}

}  // namespace

// The caller sets facts.name and passes the placements of the level's sprites, which must be
// complete by now because a joint may stand before its sprites in the source. The two object
// names, the tag and the finished entry come from the element.
Plist jointEntry(const pugi::xml_node& element, const std::map<std::string, SpritePlacement>& sprites,
                 NodeFacts& facts) {
  if (std::string(element.name()) != "line") throw SourceError(describe(element) + " a joint must be a <line>");
  facts.jointA = text(element, "data-a");
  facts.jointB = text(element, "data-b");
  facts.tag = tagOf(element);
  const int type = jointType(element);
  const Affine toDocument = transformToDocument(element);
  // A coordinate left out counts as 0, as SVG has it for a line. The element's own and inherited
  // transforms are applied before the anchors are made relative to the sprites.
  Point anchorA = toDocument.apply({number(element, "x1", 0), number(element, "y1", 0)});
  Point anchorB = toDocument.apply({number(element, "x2", 0), number(element, "y2", 0)});
  auto a = sprites.find(facts.jointA);
  auto b = sprites.find(facts.jointB);
  // An id without a placement is no error at this point: the name is still written as ObjectA or
  // ObjectB, and facts carries it on, while its anchor falls back to (0, 0).
  const SpritePlacement* spriteA = a == sprites.end() ? nullptr : &a->second;
  const SpritePlacement* spriteB = b == sprites.end() ? nullptr : &b->second;
  // data-lower and data-upper serve two purposes: distances for a prismatic joint, angles for the
  // other types. With data-lower="-20" a prismatic joint gets LowerTranslation -20 and LowerAngle
  // 0, and a revolute joint the reverse.
  const bool prismatic = type == 2;

  Plist joint = Plist::dict();
  joint.set("UniqueName", Plist::string(facts.name));
  joint.set("Tag", Plist::integer(facts.tag));
  joint.set("Type", Plist::integer(type));
  joint.set("ObjectA", Plist::string(facts.jointA));
  joint.set("ObjectB", Plist::string(facts.jointB));
  joint.set("AnchorA", Plist::point(relativeAnchor(anchorA, spriteA)));
  joint.set("AnchorB", Plist::point(relativeAnchor(anchorB, spriteB)));
  joint.set("CenterOfMass", Plist::boolean(flag(element, "data-center-of-mass", false)));
  joint.set("Frequency", Plist::real(number(element, "data-frequency", 0)));
  joint.set("Damping", Plist::real(number(element, "data-damping", 0)));
  joint.set("EnableMotor", Plist::boolean(flag(element, "data-enable-motor", false)));
  joint.set("MotorSpeed", Plist::real(number(element, "data-motor-speed", 0)));
  joint.set("MaxTorque", Plist::real(number(element, "data-max-torque", 0)));
  joint.set("MaxMotorForce", Plist::real(number(element, "data-max-motor-force", 0)));
  joint.set("EnableLimit", Plist::boolean(flag(element, "data-enable-limit", false)));
  joint.set("LowerAngle", Plist::real(prismatic ? 0 : number(element, "data-lower", 0)));
  joint.set("UpperAngle", Plist::real(prismatic ? 0 : number(element, "data-upper", 0)));
  joint.set("LowerTranslation", Plist::real(prismatic ? number(element, "data-lower", 0) : 0));
  joint.set("UpperTranslation", Plist::real(prismatic ? number(element, "data-upper", 0) : 0));
  joint.set("Axis", Plist::point(pair(element, "data-axis", {1, 0})));
  joint.set("GroundAnchorRelativeA", Plist::point(pair(element, "data-ground-a", {0, 0})));
  joint.set("GroundAnchorRelativeB", Plist::point(pair(element, "data-ground-b", {0, 0})));
  joint.set("Ratio", Plist::real(number(element, "data-ratio", 1)));
  joint.set("MaxForce", Plist::real(number(element, "data-max-force", 0)));
  return joint;
}

// The members are the sprites that named this parallax, paired with their ratios and kept in the
// order given. An empty list is accepted and gives an empty Sprites array.
Plist parallaxEntry(const pugi::xml_node& element, const std::vector<std::pair<std::string, Point>>& members) {
  // Kept as a wide integer until the range check, so an outlying value is rejected and not cut
  // down to a valid one.
  long long direction = integer(element, "data-direction", 1);
  if (direction < 0 || direction > 3)
    throw SourceError(describe(element) + " data-direction must be 0 (right), 1 (left), 2 (down) or 3 (up)");
  Plist sprites = Plist::array();
  for (const auto& [name, ratio] : members) {
    Plist member = Plist::dict();
    member.set("SpriteName", Plist::string(name));
    member.set("RatioX", Plist::real(ratio.x));
    member.set("RatioY", Plist::real(ratio.y));
    sprites.add(std::move(member));
  }
  Plist parallax = Plist::dict();
  parallax.set("UniqueName", Plist::string(element.attribute("id").value()));
  parallax.set("ContinuousScrolling", Plist::boolean(flag(element, "data-continuous", true)));
  parallax.set("Direction", Plist::integer(direction));
  parallax.set("Speed", Plist::real(number(element, "data-speed", 10)));
  parallax.set("Sprites", std::move(sprites));
  return parallax;
}

}  // namespace levels
