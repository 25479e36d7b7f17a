/*
 * Converts one editor fixture into physics elements and later finds the fixture again from an
 * element number. fixtureWithDictionary tries the listed polygons first, falls back to a box or a
 * circle, drops elements with unusable numbers and only then appends the rest to the caller's
 * list. The caller must set the record's range from the growth of that list, since
 * kp_fixtureForElement searches by it.
 */
#include "loader/nodes/fixture.h"

#include <algorithm>
#include <cmath>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

namespace {

// Takes the element by value and hands back the filled copy, so polygons, boxes and circles get
// their material the same way. The filter casts keep 16 bits: a Mask of -1 becomes 65535, while
// Group is signed and keeps small negative numbers.
platform::FixtureElement withMaterial(platform::FixtureElement element, const KPDictionary& fixture) {
  element.density = kp_toFloat(fixture.floatForKey("Density"));
  element.friction = kp_toFloat(fixture.floatForKey("Friction"));
  element.bounce = kp_toFloat(fixture.floatForKey("Restitution"));
  element.sensor = fixture.boolForKey("IsSensor");
  element.filter.category = static_cast<std::uint16_t>(fixture.intForKey("Category"));
  element.filter.mask = static_cast<std::uint16_t>(fixture.intForKey("Mask"));
  element.filter.group = static_cast<std::int16_t>(fixture.intForKey("Group"));
  return element;
}

// Polygons when "Fixture" lists at least one; false when the fixture is a box or a circle.
bool appendPolygons(const KPDictionary& fixture, double sx, double sy, std::vector<platform::FixtureElement>& out) {
  const KPObject* listed = fixture.objectForKey("Fixture");
  const KPArray* polygons = listed && listed->type() == KP_ARRAY_TYPE ? listed->arrayValue() : nullptr;
  // The first entry alone decides: if it is an array the list is read as polygons, otherwise the
  // caller goes on to the box or circle.
  if (!polygons || polygons->count() == 0 || polygons->objectAtIndex(1)->type() != KP_ARRAY_TYPE) return false;
  // Negating y below mirrors the points, so reading them backwards restores their winding. One
  // flipped axis mirrors them again and the written order is right: sx -1 with sy 1 gives true, sx
  // -1 with sy -1 gives false.
  const bool forward = (sx < 0) != (sy < 0);
  for (int p = 1; p <= polygons->count(); ++p) {
    const KPObject* element = polygons->objectAtIndex(p);
    if (element->type() != KP_ARRAY_TYPE || !element->arrayValue()) {
      platform::console(
          "ERROR: Please update to Ravlin 1.8.1 and resave all your scenes. Body will be created without a shape.");
      // Polygons appended so far stay, and the true result keeps the caller from adding a box or
      // circle.
      break;
    }
    const KPArray& points = *element->arrayValue();
    std::vector<float> flat;
    flat.reserve(static_cast<std::size_t>(points.count()) * 2);
    for (int k = 0; k < points.count(); ++k) {
      // Indices start at 1: with 4 points, k runs 0 to 3 and the backward read takes 4, 3, 2, 1.
      const KPPoint point = points.pointAtIndex(forward ? k + 1 : points.count() - k);
      flat.push_back(kp_toFloat(point.x * sx));
      flat.push_back(kp_toFloat(-point.y * sy));
    }
    out.push_back(withMaterial(platform::FixtureElement::polygon(std::move(flat)), fixture));
  }
  return true;
}

}  // namespace

// One bad coordinate drops its whole element; the kept ones stay in order.
bool kp_leaveOutUnusableElements(std::vector<platform::FixtureElement>& elements) {
  const auto unusable = std::remove_if(elements.begin(), elements.end(), [](const platform::FixtureElement& e) {
    for (const float value : e.points)
      if (!kp_isUsableLength(value)) return true;
    return !kp_isUsableLength(e.radius) || !kp_isUsableLength(e.center.x) || !kp_isUsableLength(e.center.y);
  });
  // Has to be read before the erase, which invalidates the iterator.
  const bool any = unusable != elements.end();
  elements.erase(unusable, elements.end());
  return any;
}

std::unique_ptr<KPFixture> KPFixture::fixtureWithDictionary(const KPDictionary& fixture, const KPSprite& sprite,
                                                            std::vector<platform::FixtureElement>& elements) {
  auto record = std::make_unique<KPFixture>();
  record->kpFixtureName = fixture.stringForKey("Name");
  record->kpFixtureID = fixture.intForKey("Tag");
  const double sx = sprite.xScale(), sy = sprite.yScale();
  // Kept apart from the caller's list so that the check below sees this fixture's elements alone
  // and dropped ones never take up a number.
  std::vector<platform::FixtureElement> made;
  if (!appendPolygons(fixture, sx, sy, made)) {
    if (!fixture.boolForKey("IsCircle")) {
      const double w = fixture.floatForKey("KPWidth") * sx, h = fixture.floatForKey("KPHeight") * sy;
      const KPPoint offset = fixture.pointForKey("KPShapePositionOffset");
      const double ox = offset.x * sx, oy = offset.y * sy;
      const KPQuad quad = kp_quadFromSize(w, h);
      std::vector<float> corners(8);
      for (int i = 0; i < 8; i += 2) {
        corners[static_cast<std::size_t>(i)] = kp_toFloat(quad.values[i] + ox);
        corners[static_cast<std::size_t>(i + 1)] = kp_toFloat(quad.values[i + 1] + oy);
      }
      made.push_back(withMaterial(platform::FixtureElement::polygon(std::move(corners)), fixture));
    } else {
      // abs undoes a flip: KPWidth 40 at sx -0.5 gives -10, then 10. The y scale plays no part, as
      // a circle has one radius.
      const double radius = std::abs(fixture.floatForKey("KPWidth") / 2 * sx);
      made.push_back(withMaterial(platform::FixtureElement::circle(kp_toFloat(radius)), fixture));
    }
  }
  if (kp_leaveOutUnusableElements(made))
    platform::console("ERROR: A shape of fixture " + record->kpFixtureName + " in sprite " + sprite.kpUniqueName +
                      " is not a number or beyond 1000000 points and is left out.");
  // Copy first, then move: the other way round would append an emptied list.
  elements.insert(elements.end(), made.begin(), made.end());
  record->fixtureShape = std::move(made);
  return record;
}

// Both ends are inclusive, so an empty range such as 3 to 2 matches no element.
const KPFixture* kp_fixtureForElement(const std::vector<std::unique_ptr<KPFixture>>& fixtures, int element) {
  for (const auto& fixture : fixtures)
    if (fixture->firstElementIndex <= element && element <= fixture->lastElementIndex) return fixture.get();
  return nullptr;
}
