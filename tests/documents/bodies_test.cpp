// Bodies and fixture records: shapes, vertex order, element ranges, contacts and rebuilding.
#include <gtest/gtest.h>

#include <cmath>

#include "loader/nodes/fixture.h"
#include "loader/nodes/sprite.h"
#include "node_scene.h"
#include "platform/runtime/console.h"

namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<float>;

// Both ends are inclusive, so a fixture with a single element has first equal to last, as in {4,
// 4}.
struct Range {
  int first, last;
  bool operator==(const Range&) const = default;
};

std::vector<Range> rangesOf(const KPSprite& sprite) {
  std::vector<Range> ranges;
  for (const auto& fixture : sprite.kpFixtures) ranges.push_back({fixture->firstElementIndex, fixture->lastElementIndex});
  return ranges;
}

using Bodies = SpriteDescriptions;

// Elements are numbered from 1 over the whole body, across its fixtures: "feet" owns 1 to 3 and
// "head" owns 4, which makes 4 in all. The numbers just outside, 0 and 5, belong to no fixture and
// give null.
TEST_F(Bodies, FixtureRangesCoverTheElementsInOrder) {
  const auto sprite = build("TwoFixtures");
  EXPECT_EQ(rangesOf(*sprite), (std::vector<Range>{{1, 3}, {4, 4}}));
  EXPECT_EQ(scene_.world.elementCount(sprite->body()), 4);
  EXPECT_EQ(scene_.world.bodyType(sprite->body()), platform::BodyType::dynamicBody);
  EXPECT_TRUE(scene_.world.isFixedRotation(sprite->body()));
  const struct {
    int element;
    const char* name;
  } cases[] = {{1, "feet"}, {3, "feet"}, {4, "head"}, {5, nullptr}, {0, nullptr}};
  for (const auto& c : cases) {
    const KPFixture* fixture = kp_fixtureForElement(sprite->kpFixtures, c.element);
    EXPECT_EQ(fixture ? fixture->kpFixtureName : "none", c.name ? c.name : "none") << c.element;
  }
  EXPECT_EQ(kp_fixtureForElement(sprite->kpFixtures, 4)->kpFixtureID, 8);
}

// Turning y over mirrors the shape and reverses its winding, so the vertices are stored backwards
// to restore it: (-6, 4) comes first, as (-6, -4). With x alone scaled by -2 a second mirroring
// already restores the winding, and the document order stays: (12, 0), (4, 0), (12, -4). Flipping
// both axes makes three mirrorings, so the order is reversed again.
TEST_F(Bodies, PolygonVerticesKeepDocumentOrderOnlyWhenOneAxisIsFlipped) {
  // The first triangle is (-6, 0), (-2, 0), (-6, 4) in the editor's y-up points.
  const struct {
    const char* sprite;
    Points points;
  } cases[] = {
      {"TwoFixtures", {-6, -4, -2, 0, -6, 0}},
      {"FlippedX", {12, 0, 4, 0, 12, -4}},
      {"FlippedBoth", {6, 4, 2, 0, 6, 0}},
  };
  for (const auto& c : cases) {
    const auto sprite = build(c.sprite);
    const Points& points = sprite->kpFixtures[0]->fixtureShape[0].points;
    // The loop below indexes six numbers, so a wrong count has to stop the test here.
    ASSERT_EQ(points.size(), 6u) << c.sprite;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(points[i], c.points[i] + 0.0f) << c.sprite << " " << i;
  }
}

TEST_F(Bodies, BoxesMoveByTheirOffsetAndCirclesTakeTheScaledWidth) {
  const auto sprite = build("TwoFixtures");
  const Points& box = sprite->kpFixtures[1]->fixtureShape[0].points;
  EXPECT_EQ(box, (Points{-2, 4, -2, 0, 8, 0, 8, 4}));  // 10 x 4 centred, moved by (3, 2)
  const auto circle = build("Circle");                   // scale x -2, "KPWidth" 10
  ASSERT_EQ(circle->kpFixtures.size(), 1u);
  EXPECT_EQ(circle->kpFixtures[0]->fixtureShape[0].kind, platform::ShapeKind::circle);
  // The radius is half the width times the scale without its sign, 10 * 2 / 2 = 10, so a flip does
  // not make it negative.
  EXPECT_FLOAT_EQ(circle->kpFixtures[0]->fixtureShape[0].radius, 10);
  EXPECT_EQ(scene_.world.bodyType(circle->body()), platform::BodyType::staticBody);
}

TEST_F(Bodies, SpritesWithoutShapesHaveNoBody) {
  platform::ConsoleCapture console;
  const auto none = build("NoBody");
  EXPECT_TRUE(none->body().isNull());
  EXPECT_TRUE(none->kpFixtures.empty());
  const auto noShapes = build("NoShapes");
  EXPECT_TRUE(noShapes->body().isNull());
  // The exact comparison covers both builds so far, so the two together may leave just this one
  // line.
  EXPECT_EQ(console.lines(), (Lines{"Array for key RV_ComplexShapes is not available"}));
  const auto door = build("Door");  // no "PhysicProperties"
  EXPECT_TRUE(door->body().isNull());
  EXPECT_EQ(door->kpPhysicalInfo, nullptr);
}

TEST_F(Bodies, APolygonListWithANonPolygonKeepsThePolygonsBeforeIt) {
  platform::ConsoleCapture console;
  const auto sprite = build("Broken");
  // The polygon ahead of the bad entry keeps its element number, which gives {1, 1} and not an
  // empty list.
  EXPECT_EQ(rangesOf(*sprite), (std::vector<Range>{{1, 1}}));
  // front() needs a line to be there. Just the first one is compared, so other messages may follow
  // it.
  ASSERT_FALSE(console.lines().empty());
  EXPECT_EQ(console.lines().front(),
            "ERROR: Please update to Ravlin 1.8.1 and resave all your scenes. Body will be created without a shape.");
}

TEST_F(Bodies, HandledByRVTakesTheBodyOfTheSheetEntry) {
  const auto sprite = build("FromSheet");
  ASSERT_EQ(sprite->kpFixtures.size(), 1u);
  EXPECT_EQ(sprite->kpFixtures[0]->kpFixtureName, "sheetBox");
  EXPECT_EQ(scene_.world.bodyType(sprite->body()), platform::BodyType::dynamicBody);
}

TEST_F(Bodies, TypeChoosesTheBodyKindAndAnyOtherValueIsStatic) {
  const struct {
    int type;
    platform::BodyType body;
  } cases[] = {{0, platform::BodyType::staticBody},
               {1, platform::BodyType::kinematicBody},
               {2, platform::BodyType::dynamicBody},
               {7, platform::BodyType::staticBody},
               {-1, platform::BodyType::staticBody}};
  for (const auto& c : cases) {
    // A deep copy is edited, so the shared descriptions stay as they were read and each case
    // starts from the same "Floor".
    auto description = KPDictionary::initWithDictionary(descriptions_->dictForKey("Floor"));
    description->dictForKey("PhysicProperties")->setObjectForKey(KPObject::init(double(c.type), INT_TYPE), "Type");
    const auto sprite = KPSprite::spriteWithDictionary(*description);
    EXPECT_EQ(scene_.world.bodyType(sprite->body()), c.body) << c.type;
  }
}

// "Roof" has no sheet entry to take a body from, so the sprite falls back on the fixture in its
// own description, "floor", instead of ending up without one.
TEST_F(Bodies, HandledByRVWithoutAnEntryKeepsItsOwnBody) {
  auto description = KPDictionary::initWithDictionary(descriptions_->dictForKey("Floor"));
  description->setObjectForKey(KPObject::init(std::string("Roof"), STRING_TYPE), "RVSpriteName");
  description->dictForKey("PhysicProperties")->setObjectForKey(KPObject::init(true, BOOL_TYPE), "HandledByRV");
  const auto sprite = KPSprite::spriteWithDictionary(*description);
  ASSERT_EQ(sprite->kpFixtures.size(), 1u);
  EXPECT_EQ(sprite->kpFixtures[0]->kpFixtureName, "floor");
}

TEST_F(Bodies, TransformScaleRebuildsTheBodyAtTheNewSize) {
  auto sprite = build("TwoFixtures");
  // The id is copied before scaling, because the rebuild removes this body and makes another under
  // a new id.
  const platform::BodyId before = sprite->body();
  sprite->transformScale(2);
  EXPECT_EQ(sprite->xScale(), 2);
  EXPECT_EQ(sprite->kpScaleWidth, 1);  // the document scale stays
  EXPECT_FALSE(scene_.world.bodyExists(before));
  EXPECT_TRUE(scene_.world.bodyExists(sprite->body()));
  EXPECT_EQ(rangesOf(*sprite), (std::vector<Range>{{1, 3}, {4, 4}}));
  // Each corner is the unscaled one times 2, so (8, 4) becomes (16, 8): the offset grows together
  // with the shape.
  EXPECT_EQ(sprite->kpFixtures[1]->fixtureShape[0].points, (Points{-4, 8, -4, 0, 16, 0, 16, 8}));
  // Scales are absolute. Setting y from 2 to 1 brings its 8 back to 4, while x keeps its 2 and
  // stays at 16; a rebuild that multiplied the current points by 1 would leave 8 here.
  sprite->transformScaleY(1);
  EXPECT_EQ(sprite->kpFixtures[1]->fixtureShape[0].points, (Points{-4, 4, -4, 0, 16, 0, 16, 4}));
  // Still 4 after two rebuilds, so elements do not pile up from one body to the next.
  EXPECT_EQ(scene_.world.elementCount(sprite->body()), 4);

  auto none = build("NoBody");
  // Scaling must not give a body to a sprite that had none.
  none->transformScaleX(3);
  EXPECT_TRUE(none->body().isNull());
}

TEST_F(Bodies, AContactNamesTheFixtureOfTheElementHit) {
  auto floor = build("Floor");        // static box at (100, 200), 200 x 20
  auto falling = build("TwoFixtures");  // dynamic at (100, 50): feet polygons above the floor
  auto& floorSprite = scene_.stage.insert(std::move(floor));
  // The stage owns the sprites from here on. The returned reference names the object in the stage,
  // while the local pointer has been moved from and must not be used.
  auto& fallingSprite = static_cast<KPSprite&>(scene_.stage.insert(std::move(falling)));
  scene_.world.setGravity({0, 10});
  std::vector<std::string> hits;
  // A contact may name the two objects in either order, so the handle decides which element number
  // belongs to the falling sprite. The listener holds hits and the sprite by reference, so it may
  // only handle contacts that begin while this test body runs.
  scene_.world.collision.add([&](const platform::ContactEvent& event) {
    if (event.phase != platform::ContactPhase::began) return false;
    const bool fallingFirst = event.object1 == fallingSprite.handle();
    const int element = fallingFirst ? event.element1 : event.element2;
    const KPFixture* fixture = kp_fixtureForElement(fallingSprite.kpFixtures, element);
    hits.push_back(fixture ? fixture->kpFixtureName : "?");
    return false;
  });
  scene_.world.start();
  // The loop ends with the first hit. The limit of 120 steps turns a contact that does not happen
  // into a failed check instead of an endless run.
  for (int frame = 0; frame < 120 && hits.empty(); ++frame) scene_.world.step();
  ASSERT_FALSE(hits.empty());
  // y grows downwards here: the box reaches from 0 to 4 and the first foot triangle from -4 to 0,
  // so the box is first to meet the floor's top at 200 - 10 = 190.
  EXPECT_EQ(hits.front(), "head");  // the box hangs lowest: its offset y is not turned over
  (void)floorSprite;
}

}  // namespace
