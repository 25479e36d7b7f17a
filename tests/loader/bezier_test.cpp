// Bezier nodes: drawn segments, path points and bodies from one description.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "loader/nodes/bezier.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// Both control points sit 20 units off their ends in y, so a sampled curve bows away from the
// chord while its ends stay exact. Tests can therefore check end points as whole numbers.
PV curve(double x1, double y1, double x2, double y2) {
  return D({{"StartPoint", P(x1, y1)}, {"StartControlPoint", P(x1, y1 + 20)}, {"EndControlPoint", P(x2, y2 + 20)},
            {"EndPoint", P(x2, y2)}});
}

// Each bezier built here carries tag 12, which the lookup by tag relies on. The physics dictionary
// goes in as given, so a test can vary it separately from the drawing flags.
PV bezier(const std::string& name, bool straight, bool drawable, std::vector<PV> curves, PV physics) {
  return D({{"NodeType", S("KPBezier")},
            {"TextureProperties", D({{"UniqueName", S(name)}, {"Tag", I(12)}, {"IsSimpleLine", B(straight)},
                                     {"IsPath", B(true)}, {"IsDrawable", B(drawable)}, {"LineWidth", R(2)},
                                     {"LineColor", Rect(1, 0, 0, 0)}, {"Curves", A(std::move(curves))}})},
            {"PhysicsProperties", physics}});
}

// Without tiles the TileVertices key is absent altogether, which leaves the curves as the source
// of the body's shape.
PV physics(int type, bool sensor, std::optional<PV> tiles = std::nullopt) {
  PV base = D({{"Type", I(type)}, {"Density", R(1)}, {"Friction", R(0.2)}, {"Restitution", R(0)},
               {"Category", I(1)}, {"Mask", I(65535)}, {"Group", I(0)}, {"IsSensor", B(sensor)}});
  return tiles ? with(base, {{"TileVertices", *tiles}}) : base;
}

TEST(KPBezier, CurvesGiveLinesPathPointsAndASegmentBody) {
  LoaderScene scene;
  KappelLoader& loader = scene.load(
      "beziers.pkps",
      levelDocument({bezier("Arc", false, true, {curve(0, 0, 100, 0), curve(100, 0, 200, 0)}, physics(0, false)),
                     bezier("Steps", true, false, {curve(0, 0, 10, 0), curve(10, 0, 10, 10), curve(10, 10, 0, 10)},
                            physics(1, true)),
                     bezier("Ghost", true, true, {curve(0, 0, 10, 0)}, physics(3, false))}));
  KPBezier* arc = loader.bezierWithUniqueName("Arc");
  ASSERT_NE(arc, nullptr);
  // A sampled curve gives 25 path points and leaves out its own end, because the next curve starts
  // there: 2 curves x 25 = 50.
  EXPECT_EQ(arc->kpPathPoints.size(), 50u);
  // Index 25 is the first sample of the second curve, hence exactly its start point.
  EXPECT_EQ(arc->kpPathPoints[25], (BezierPoint{100, 0}));
  EXPECT_EQ(arc->numChildren(), 50u);
  // The body gets one element per segment, the same 2 x 25 = 50 that are drawn as children.
  EXPECT_EQ(scene.world.elementCount(arc->kpBody), 50);
  EXPECT_FALSE(scene.world.isSensor(arc->kpBody));
  EXPECT_EQ(arc->kpTag, 12);

  KPBezier* steps = loader.bezierWithUniqueName("Steps");
  // A straight bezier uses only the curve ends: three starts plus the last end make 4 points,
  // joined by 3 segments.
  EXPECT_EQ(steps->kpPathPoints.size(), 4u);
  EXPECT_FALSE(steps->isVisible());
  // Not being drawable removes the line children only; the body keeps its three elements.
  EXPECT_EQ(steps->numChildren(), 0u);
  EXPECT_EQ(scene.world.elementCount(steps->kpBody), 3);
  EXPECT_TRUE(scene.world.isSensor(steps->kpBody));
  EXPECT_EQ(scene.world.bodyType(steps->kpBody), platform::BodyType::kinematicBody);

  // Type 3 means no body. The node is still made, drawn as one line and found by its tag, so code
  // that uses kpBody has to allow for a null id.
  KPBezier* ghost = loader.bezierWithUniqueName("Ghost");
  EXPECT_TRUE(ghost->kpBody.isNull());
  EXPECT_EQ(ghost->numChildren(), 1u);
  EXPECT_EQ(loader.beziersWithTag(12).size(), 3u);
}

TEST(KPBezier, TileVerticesReplaceTheCurvesInTheBody) {
  LoaderScene scene;
  // A square and a triangle, each one polygon, so the body has 2 elements instead of the 25
  // segments the sampled curve would give.
  const PV tiles = A({A({P(0, 0), P(20, 0), P(20, 20), P(0, 20)}), A({P(30, 0), P(50, 0), P(40, 20)})});
  KappelLoader& loader = scene.load(
      "tiles.pkps",
      levelDocument({bezier("Floor", false, false, {curve(0, 0, 100, 0)}, physics(0, false, tiles))}));
  KPBezier* floor = loader.bezierWithUniqueName("Floor");
  EXPECT_EQ(scene.world.elementCount(floor->kpBody), 2);
  // Tiles change the body alone; the path is still sampled from the curve.
  EXPECT_EQ(floor->kpPathPoints.size(), 25u);
}

TEST(KPBezier, ReleaseTakesTheBodyAlong) {
  LoaderScene scene;
  KappelLoader& loader =
      scene.load("gone.pkps", levelDocument({bezier("Rail", true, true, {curve(0, 0, 10, 0)}, physics(0, false))}));
  KPBezier* rail = loader.bezierWithUniqueName("Rail");
  // The id is copied out first because the node must not be read after release().
  const platform::BodyId body = rail->kpBody;
  rail->release();
  EXPECT_FALSE(scene.world.bodyExists(body));
  EXPECT_EQ(loader.bezierWithUniqueName("Rail"), nullptr);
}

}  // namespace

// "Type" is compared as the number the content holds, for sprites and beziers alike.
TEST(KPBezier, BodyTypeCodesAreExactNumbers) {
  // An empty body stands for "no body is made". Whole numbers count whether written as integer or
  // real, but nothing is rounded: 2.5 and 1.9 match no code and fall back to static, and 3.2 is
  // static too, not the bodiless 3.
  struct Case {
    PV type;
    std::optional<platform::BodyType> body;
  } cases[] = {
      {I(0), platform::BodyType::staticBody},    {R(1), platform::BodyType::kinematicBody},
      {I(2), platform::BodyType::dynamicBody},   {R(2.5), platform::BodyType::staticBody},
      {R(1.9), platform::BodyType::staticBody},  {R(3), std::nullopt},
      {R(3.2), platform::BodyType::staticBody},  {I(-2), platform::BodyType::staticBody},
  };
  for (const Case& c : cases) {
    LoaderScene scene;
    KappelLoader& loader = scene.load(
        "types.pkps",
        levelDocument({bezier("Rail", true, false, {curve(0, 0, 10, 0)}, with(physics(0, false), {{"Type", c.type}})),
                       sprite("Box", 5, 50, 50, {{"PhysicProperties", with(boxBody(0, {{"b", 1}}), {{"Type", c.type}})}})}));
    // The same code is read from the bezier's PhysicsProperties and the sprite's PhysicProperties,
    // and both must give the same answer.
    const platform::BodyId bodies[] = {loader.bezierWithUniqueName("Rail")->kpBody,
                                       loader.spriteWithUniqueName("Box")->kpBody};
    for (const platform::BodyId body : bodies) {
      // An assertion, so that a wrong null state ends the test before bodyType is asked about a
      // missing body.
      ASSERT_EQ(body.isNull(), !c.body) << c.type.xml;
      if (c.body) EXPECT_EQ(scene.world.bodyType(body), *c.body) << c.type.xml;
    }
  }
}
