/*
 * Checks that liquid stays on its side of walls that move, by turning a closed box around a pool
 * and by pushing a door through one. Each case builds its own world, pours the liquid, lets it
 * settle and only then sets the wall moving. After each further step the particles are compared
 * with the wall's pose at that moment, and the loop stops at the first that got through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr float kSide = 200;  // inside of the box, points
constexpr Vec2 kCentre = {300, 300};

// Where a world point lies in a frame placed at `centre` and turned by `degrees` clockwise.
Vec2 inFrame(Vec2 p, Vec2 centre, float degrees) {
  // Turns the offset back by the body's angle. With y downwards, a point 10 below the centre of a
  // frame turned by 90 degrees has the local position (10, 0).
  const float a = degrees * std::numbers::pi_v<float> / 180.0f, c = std::cos(a), s = std::sin(a);
  const float dx = p.x - centre.x, dy = p.y - centre.y;
  return {c * dx + s * dy, -s * dx + c * dy};
}

std::vector<FixtureElement> boxWalls(bool segments) {
  const float h = kSide / 2;
  if (segments) {
    return {FixtureElement::segment({-h, -h}, {h, -h}), FixtureElement::segment({h, -h}, {h, h}),
            FixtureElement::segment({h, h}, {-h, h}), FixtureElement::segment({-h, h}, {-h, -h})};
  }
  // The horizontal walls are 216 long and so close the corners, while the upright ones fit between
  // them. Their centres lie at 104, which puts the inner faces at 100.
  constexpr float t = 8;  // thick walls, their inner faces on the box's sides
  return {FixtureElement::box(kSide + 2 * t, t, {0, -h - t / 2}), FixtureElement::box(kSide + 2 * t, t, {0, h + t / 2}),
          FixtureElement::box(t, kSide, {-h - t / 2, 0}), FixtureElement::box(t, kSide, {h + t / 2, 0})};
}

// A spinning wall gets an angular velocity once and the world moves it; with setAngle the test
// places it at a new angle before each step.
enum class Motion { spin, setAngle };

struct TurningCase {
  std::string name;
  bool segments;
  Motion motion;
  float degreesPerStep;
};

// A closed box half full of liquid turns about its centre; no particle may leave it.
TEST(LiquidAgainstMovingWalls, NoParticleLeavesATurningBox) {
  const TurningCase cases[] = {
      {"thick walls at 180 deg/s", false, Motion::spin, 3},
      {"segments at 180 deg/s", true, Motion::spin, 3},
      {"thick walls at 360 deg/s", false, Motion::spin, 6},
      {"segments at 360 deg/s", true, Motion::spin, 6},
      {"thick walls set 12 deg a frame", false, Motion::setAngle, 12},
      {"segments set 12 deg a frame", true, Motion::setAngle, 12},
      {"thick walls at 720 deg/s", false, Motion::spin, 12},
      {"segments at 720 deg/s", true, Motion::spin, 12},
  };
  for (const TurningCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    world.setGravity({0, 10});
    const std::vector<FixtureElement> walls = boxWalls(c.segments);
    BodyId box = world.createBody({.type = BodyType::kinematicBody, .position = kCentre}, walls);
    ParticleSystem* liquid =
        world.particleSystem(world.createParticleSystem({.radius = 3, .strictContactCheck = true}));
    // The block reaches from 5 points above the centre to 95 below it and 95 to either side, so it
    // starts 5 points clear of the walls.
    const int made = liquid->createGroup(
        {.position = {kCentre.x, kCentre.y + 45}, .width = 190, .height = 100, .flags = particleTensile});
    world.start();
    for (int i = 0; i < 60; ++i) world.step();  // settle into a pool
    // There are 60 steps to a second, so 3 degrees a step are 180 a second.
    if (c.motion == Motion::spin) world.setAngularVelocity(box, c.degreesPerStep * 60);
    int escaped = 0;
    for (int i = 0; i < 120; ++i) {
      if (c.motion == Motion::setAngle) world.setPose(box, {kCentre, (i + 1) * c.degreesPerStep});
      world.step();
      escaped = 0;
      // Read after the step, so that particles and walls are compared at the same moment.
      const float angle = world.pose(box).rotation;
      for (int k = 0; k < liquid->count(); ++k) {
        const Vec2 local = inFrame(liquid->position(k), kCentre, angle);
        // Tests particle centres, and one exactly on a wall's face still counts as inside.
        escaped += std::fabs(local.x) > kSide / 2 || std::fabs(local.y) > kSide / 2;
      }
      if (escaped > 0) break;
    }
    // A particle that was removed could not be seen escaping, so the number must also be
    // unchanged.
    EXPECT_EQ(liquid->count(), made);
    EXPECT_EQ(escaped, 0);
  }
}

// A thin door spanning a tall box is pushed through a pool; the liquid piles up before it and
// none gets behind it.
TEST(LiquidAgainstMovingWalls, ADoorPushedIntoAPoolLetsNothingThrough) {
  for (float speed : {2.0f, 3.0f, 5.0f, 8.0f}) {
    SCOPED_TRACE(speed);
    PhysicsWorld world;
    world.setGravity({0, 10});
    const FixtureElement box[] = {
        FixtureElement::segment({0, 0}, {200, 0}), FixtureElement::segment({200, 0}, {200, 300}),
        FixtureElement::segment({200, 300}, {0, 300}), FixtureElement::segment({0, 300}, {0, 0})};
    world.createBody({.type = BodyType::staticBody}, box);
    const FixtureElement door[] = {FixtureElement::box(6, 300)};
    BodyId doorBody = world.createBody({.type = BodyType::kinematicBody, .position = {20, 150}}, door);
    ParticleSystem* liquid =
        world.particleSystem(world.createParticleSystem({.radius = 3, .strictContactCheck = true}));
    liquid->createGroup({.position = {115, 250}, .width = 160, .height = 90, .flags = particleTensile});
    world.start();
    for (int i = 0; i < 30; ++i) world.step();
    world.setLinearVelocity(doorBody, {speed * 60, 0});
    int behind = 0;
    // x follows the door's expected centre, so each speed covers about the same 80 points: 40
    // steps at 2 points a step, 10 at 8.
    for (float x = 20; x < 100; x += speed) {
      world.step();
      // This is the door's centre, 3 points behind its leading side, so a particle counts as
      // behind once it is past the middle of the door.
      const float face = world.pose(doorBody).position.x;
      behind = liquid->countInBox({0, 0}, {face, 300});
      if (behind > 0) break;
    }
    EXPECT_EQ(behind, 0);
  }
}

}  // namespace
