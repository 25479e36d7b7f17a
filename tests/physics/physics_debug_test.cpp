/*
 * Builds one world holding fixtures of several kinds, a joint and a few particles, collects the
 * overlay's lines once and counts them by colour. The world is neither started nor stepped, so the
 * coordinates follow directly from the creation poses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_debug.h"

using namespace platform;

namespace {

size_t countOf(const std::vector<DebugLine>& lines, Color color) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const DebugLine& l) { return l.color == color; }));
}

TEST(PhysicsDebugOverlay, DrawsFixturesByKindBodiesJointsAndParticles) {
  PhysicsWorld world;
  FixtureElement sensor = FixtureElement::box(10, 10);
  sensor.sensor = true;
  const FixtureElement parts[] = {FixtureElement::box(10, 10), FixtureElement::circle(5, {20, 0}),
                                  FixtureElement::segment({0, 30}, {40, 30}), sensor};
  BodyId body = world.createBody({.position = {50, 50}}, parts);
  BodyId ground = world.createBody({.type = BodyType::staticBody}, std::vector{FixtureElement::box(10, 10)});
  world.createJoint(RevoluteJointDef{.bodyA = ground, .bodyB = body, .anchor = {0, 0}});
  ParticleSystem& liquid = *world.particleSystem(world.createParticleSystem({}));
  liquid.createGroup({.position = {0, -100}, .width = 9, .height = 9});  // 2 x 2 particles
  BodyId asleep = world.createBody({.position = {-90, 0}}, std::vector{FixtureElement::box(4, 4)});
  // The inactive colour replaces the polygon colour: this box's four edges count under kInactive,
  // which leaves kPolygon at 8, four for the solid box and four for the ground.
  world.setActive(asleep, false);

  PhysicsDebugOverlay overlay(world);
  std::vector<DebugLine> lines;
  overlay.collect(lines);
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kPolygon), 8u);  // the box and the ground
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kCircle), 17u);   // outline and a radius
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kSegment), 1u);
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kSensor), 4u);
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kInactive), 4u);
  // A cross is two lines. The inactive body is dynamic too and keeps its cross, while the static
  // ground gets none.
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kBody), 4u);      // crosses on the two dynamic bodies
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kJoint), 1u);
  EXPECT_EQ(countOf(lines, PhysicsDebugOverlay::kParticle), 8u);
  auto segment = std::find_if(lines.begin(), lines.end(), [](const DebugLine& l) { return l.color == PhysicsDebugOverlay::kSegment; });
  // Local (0, 30) and (40, 30) plus the body position (50, 50) give a line from (50, 80) to (90,
  // 80).
  EXPECT_NEAR(segment->from.x, 50, 1e-3);
  EXPECT_NEAR(segment->to.y, 80, 1e-3);
}

}  // namespace
