// fixture: KPFixture, one editor fixture of a sprite and the body elements it produced.
// An editor fixture becomes one or more fixture elements of the body: one per convex polygon
// it lists, else one box ("KPWidth" x "KPHeight" moved by "KPShapePositionOffset"), else one
// circle of diameter "KPWidth". Points are scaled by the sprite's display scale, flips
// included, and the editor's y axis (up) becomes the body's (down). Polygons are taken from
// their last vertex to their first, except when exactly one axis is flipped, which already
// reverses the winding. Each record keeps the 1-based range of body elements it produced, so
// a contact's element number names the editor fixture that was hit.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_types.h"

class KPDictionary;
class KPSprite;

class KPFixture {
 public:
  // Appends the fixture's elements to `elements` and gives the record (indices not yet set).
  static std::unique_ptr<KPFixture> fixtureWithDictionary(const KPDictionary& fixture, const KPSprite& sprite,
                                                          std::vector<platform::FixtureElement>& elements);
  void release() { fixtureShape.clear(); }

  std::string kpFixtureName;
  int kpFixtureID = 0;
  int firstElementIndex = 0;
  int lastElementIndex = -1;  // one below the first when the fixture produced no element
  std::vector<platform::FixtureElement> fixtureShape;
};

// The first record whose element range holds `element`, or null.
// Removes the elements whose sizes or positions are not usable lengths (kp_isUsableLength);
// true when there were any.
bool kp_leaveOutUnusableElements(std::vector<platform::FixtureElement>& elements);

const KPFixture* kp_fixtureForElement(const std::vector<std::unique_ptr<KPFixture>>& fixtures, int element);
