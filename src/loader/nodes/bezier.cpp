/*
 * Builds a bezier node from its description: fields first, then one curve list that feeds the
 * drawn lines, the path points and the body. The order matters because draw and buildBody read
 * fields such as kpIsLine and kpUniqueName. Both take their segments from bezierSegments, so
 * without ready-made polygons the visible line and the body follow the same course. Curves and
 * shapes with unusable coordinates are dropped with a console message while the rest are still
 * built.
 */
#include "loader/nodes/bezier.h"

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_settings.h"
#include "loader/nodes/body.h"
#include "loader/nodes/fixture.h"
#include "platform/display/shapes.h"
#include "platform/physics/physics.h"
#include "platform/runtime/console.h"

namespace {

BezierPoint point(const KPDictionary& curve, const char* key) {
  const KPPoint p = curve.pointForKey(key);
  return {p.x, p.y};
}

std::vector<BezierCurve> curvesOf(const KPDictionary& texture) {
  std::vector<BezierCurve> curves;
  KPArray* list = texture.arrayForKey("Curves");
  if (!list) return curves;
  for (int i = 1; i <= list->count(); ++i) {
    const KPDictionary* curve = list->dictAtIndex(i);
    if (!curve) continue;
    const BezierCurve made{point(*curve, "StartPoint"), point(*curve, "StartControlPoint"),
                           point(*curve, "EndControlPoint"), point(*curve, "EndPoint")};
    // Control points must pass as well, since they weigh on the samples between the ends. A
    // dropped curve leaves a gap in the line, as segments are made per curve and never bridge two.
    bool usable = true;
    for (const BezierPoint& p : {made.start, made.startControl, made.endControl, made.end})
      usable = usable && kp_isUsableLength(p.x) && kp_isUsableLength(p.y);
    if (!usable) {
      platform::console("ERROR: A curve of bezier " + texture.stringForKey("UniqueName") +
                        " is not a number or beyond 1000000 points and is left out.");
      continue;
    }
    curves.push_back(made);
  }
  return curves;
}

}  // namespace

KPBezier::KPBezier() { kpNodeType = "KPBezier"; }

std::unique_ptr<KPBezier> KPBezier::bezierWithDictionary(const KPDictionary& description) {
  auto bezier = std::make_unique<KPBezier>();
  // Used when there is no texture dictionary, so the reads below give the results for missing keys
  // without null checks. It must live as long as texture, which may point to it.
  const auto none = KPDictionary::emptyDictionary();
  const KPDictionary* texture = description.dictForKey("TextureProperties");
  if (!texture) texture = none.get();
  bezier->kpUniqueName = texture->stringForKey("UniqueName");
  bezier->kpTag = texture->intForKey("Tag");
  bezier->kpZOrder = texture->intForKey("ZOrder");
  bezier->kpIsClosed = texture->boolForKey("IsClosed");
  bezier->kpIsTile = texture->boolForKey("IsTile");
  bezier->kpIsLine = texture->boolForKey("IsSimpleLine");
  bezier->kpIsPath = texture->boolForKey("IsPath");
  bezier->setVisible(texture->boolForKey("IsDrawable"));
  bezier->kpColor = texture->rectForKey("Color");
  bezier->kpLineWidth = texture->floatForKey("LineWidth");
  bezier->kpLineColor = texture->rectForKey("LineColor");
  kp_attachCustomClass(*bezier, description);

  const std::vector<BezierCurve> curves = curvesOf(*texture);
  if (bezier->isVisible()) bezier->draw(curves);
  if (bezier->kpIsPath) bezier->kpPathPoints = bezierPathPoints(curves, bezier->kpIsLine);
  if (const KPDictionary* physics = description.dictForKey("PhysicsProperties")) bezier->buildBody(*physics, curves);
  return bezier;
}

void KPBezier::draw(const std::vector<BezierCurve>& curves) {
  // The colour is stored in a rect: origin x, origin y and width are its first three components.
  // The height is not used, and the fourth component is fixed at 1.
  const platform::Color color{static_cast<float>(kpLineColor.origin.x), static_cast<float>(kpLineColor.origin.y),
                              static_cast<float>(kpLineColor.size.width), 1};
  for (const BezierSegment& segment : bezierSegments(curves, kpIsLine)) {
    auto& line = add<platform::Line>(
        std::vector<platform::Point>{{segment.from.x, segment.from.y}, {segment.to.x, segment.to.y}}, kpLineWidth);
    line.setAnchor(0, 0);
    line.setFillColor(color);
  }
}

void KPBezier::buildBody(const KPDictionary& physics, const std::vector<BezierCurve>& curves) {
  const auto type = kp_bodyTypeOf(physics);
  platform::PhysicsWorld* world = KPSettings::sharedInstance().physics();
  if (!type || !world) return;
  platform::FixtureElement settings;
  settings.density = static_cast<float>(physics.floatForKey("Density"));
  settings.friction = static_cast<float>(physics.floatForKey("Friction"));
  settings.bounce = static_cast<float>(physics.floatForKey("Restitution"));
  // The casts keep the low 16 bits, so a Mask of -1 becomes 65535, with all bits set. Group stays
  // signed, so negative values survive.
  settings.filter = {static_cast<std::uint16_t>(physics.intForKey("Category")),
                     static_cast<std::uint16_t>(physics.intForKey("Mask")),
                     static_cast<std::int16_t>(physics.intForKey("Group"))};

  std::vector<platform::FixtureElement> elements;
  KPArray* tiles = physics.objectForKey("TileVertices") ? physics.arrayForKey("TileVertices") : nullptr;
  // An empty list falls back to segments, but a list with entries does not, even if none of them
  // proves usable.
  if (tiles && tiles->count() > 0) {
    for (int i = 1; i <= tiles->count(); ++i) {
      const KPArray* polygon = tiles->arrayAtIndex(i);
      if (!polygon) continue;
      // Copying settings gives each element the same material and filter. Corners (0, 0), (10, 0),
      // (0, 10) become the flat list 0, 0, 10, 0, 0, 10.
      platform::FixtureElement element = settings;
      for (int k = 1; k <= polygon->count(); ++k) {
        const KPPoint p = polygon->pointAtIndex(k);
        element.points.push_back(static_cast<float>(p.x));
        element.points.push_back(static_cast<float>(p.y));
      }
      elements.push_back(std::move(element));
    }
  } else {
    for (const BezierSegment& segment : bezierSegments(curves, kpIsLine)) {
      platform::FixtureElement element = settings;
      element.kind = platform::ShapeKind::segment;
      element.points = {static_cast<float>(segment.from.x), static_cast<float>(segment.from.y),
                        static_cast<float>(segment.to.x), static_cast<float>(segment.to.y)};
      elements.push_back(std::move(element));
    }
  }
  // The list is filtered in place, so the test below sees only what is left, and with nothing left
  // no body is created.
  if (kp_leaveOutUnusableElements(elements))
    platform::console("ERROR: A shape of bezier " + kpUniqueName +
                      " is not a number or beyond 1000000 points and is left out.");
  if (elements.empty()) return;
  platform::BodyDef def;
  def.type = *type;
  def.object = handle();
  kpBody = world->createBody(def, elements);
  world->setFixedRotation(kpBody, physics.boolForKey("FixedRot"));
  world->setSensor(kpBody, physics.boolForKey("IsSensor"));
}

void KPBezier::release() {
  kpPathPoints.clear();
  kpUniqueName.clear();
  kpNodeType.clear();
  kpTag = 0;
  kpUserCustomInfo.reset();
  kpUserClassName.clear();
  // Comes last so that no member is touched after the group has been taken out of the display.
  removeSelf();
}
