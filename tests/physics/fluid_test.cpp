#include <gtest/gtest.h>

#include <algorithm>

#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"
#include "platform/runtime/console.h"

using namespace platform;

namespace {

constexpr float kBox = 120;

void run(PhysicsWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) world.step();
}

// A closed box of thin segments, 120 points square, with a block of liquid in its left half.
struct Pool {
  PhysicsWorld world;
  ParticleSystem* liquid = nullptr;
  int poured = 0;

  Pool() {
    world.setGravity({0, 10});
    const FixtureElement walls[] = {
        FixtureElement::segment({0, 0}, {kBox, 0}), FixtureElement::segment({0, 0}, {0, kBox}),
        FixtureElement::segment({kBox, 0}, {kBox, kBox}), FixtureElement::segment({0, kBox}, {kBox, kBox})};
    world.createBody({.type = BodyType::staticBody}, walls);
    liquid = world.particleSystem(world.createParticleSystem({.radius = 3, .strictContactCheck = true}));
    poured = liquid->createGroup({.position = {30, 75}, .width = 54, .height = 81, .flags = particleTensile});
    world.start();
  }

  std::vector<Vec2> positions() const {
    std::vector<Vec2> all;
    for (int i = 0; i < liquid->count(); ++i) all.push_back(liquid->position(i));
    return all;
  }
};

struct Liquid : ::testing::Test, Pool {};

TEST_F(Liquid, GroupsArePouredOnTheirLattice) {
  EXPECT_EQ(poured, 12 * 18);  // 54 x 81 points at 4.5 points apart
  EXPECT_EQ(liquid->count(), poured);
  int circle = liquid->createGroup({.shape = ParticleShape::circle, .position = {90, 30}, .radius = 9});
  EXPECT_GT(circle, 9);
  EXPECT_LT(circle, 20);  // about pi * 9^2 / 4.5^2
  EXPECT_EQ(liquid->count(), poured + circle);

  ConsoleCapture console;
  EXPECT_EQ(liquid->createGroup({.position = {10, 10}, .width = 0, .height = 10}), 0);
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST_F(Liquid, FlowsLevelAndStaysInsideItsBoxKeepingEveryParticle) {
  run(world, 1200);  // 20 s
  std::vector<Vec2> all = positions();
  ASSERT_EQ(static_cast<int>(all.size()), poured);
  float right = 0, top = kBox;
  for (Vec2 p : all) {
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, kBox);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, kBox);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
  }
  EXPECT_GT(right, kBox - 10);  // it flowed across the floor
  // A level pool: the block was 81 points tall and 54 wide, the box is 120 wide; the pool is
  // neither a heap nor squeezed into a blob.
  const float restDepth = poured * 4.5f * 4.5f / kBox;
  EXPECT_GT(kBox - top, 0.75f * restDepth);
  EXPECT_LT(kBox - top, 1.4f * restDepth);
  EXPECT_LT(liquid->velocity(0).y, 30);
}

TEST_F(Liquid, RunsTheSameTwice) {
  Pool other;
  run(world, 200);
  run(other.world, 200);
  std::vector<Vec2> mine = positions(), theirs = other.positions();
  EXPECT_EQ(mine, theirs);
}

TEST_F(Liquid, BoxQueryAndDestroyInOrientedBoxCountTheSameParticles) {
  // Before any step the lattice is known: columns at 5.25 + 4.5 i, rows at 36.75 + 4.5 j.
  EXPECT_EQ(liquid->particlesInBox({0, 0}, {kBox, kBox}).size(), static_cast<size_t>(poured));
  EXPECT_EQ(liquid->particlesInBox({16, 64}, {5, 30}).size(), 3u * 7u);  // corners in any order
  EXPECT_EQ(liquid->countInBox({5, 30}, {16, 64}), 3 * 7);
  // Turned by 90 degrees the box's long side runs down: 3 columns by 7 rows.
  EXPECT_EQ(liquid->destroyParticlesInBox({9.75f, 50.25f}, {15.75f, 6.75f}, 90), 3 * 7);
  EXPECT_EQ(liquid->count(), poured - 21);
  EXPECT_EQ(liquid->destroyParticlesInBox({9.75f, 50.25f}, {15.75f, 6.75f}, 90), 0);
  liquid->destroyAllParticles();
  EXPECT_EQ(liquid->count(), 0);
  run(world, 5);  // an empty system steps quietly
}

TEST_F(Liquid, LightBodyFloatsAndHeavyBodySinks) {
  run(world, 300);  // let the pool settle
  const FixtureElement box[] = {FixtureElement::box(15, 15)};
  FixtureElement heavyBox = box[0];
  heavyBox.density = 8;
  FixtureElement lightBox = box[0];
  lightBox.density = 0.3f;
  BodyId light = world.createBody({.position = {40, 40}}, {&lightBox, 1});
  BodyId heavy = world.createBody({.position = {85, 40}}, {&heavyBox, 1});
  run(world, 600);
  float surface = kBox;
  for (Vec2 p : positions()) surface = std::min(surface, p.y);
  EXPECT_LT(world.pose(light).position.y, surface + 8);  // rides at the surface
  EXPECT_GT(world.pose(heavy).position.y, kBox - 15);    // lies on the floor
}

TEST_F(Liquid, LiquidPushesADynamicBodyAside) {
  // A loose box standing in the flow's way is carried along the floor.
  const FixtureElement box[] = {FixtureElement::box(10, 10)};
  BodyId obstacle = world.createBody({.position = {80, kBox - 5}}, box);
  run(world, 120);
  EXPECT_GT(world.pose(obstacle).position.x, 85);
}

TEST(LiquidWalls, ThinWallsHoldFastParticlesAndSensorsDoNot) {
  PhysicsWorld world;
  world.setGravity({0, 10});
  FixtureElement sensor = FixtureElement::box(200, 10);
  sensor.sensor = true;
  world.createBody({.type = BodyType::staticBody, .position = {50, 40}}, {&sensor, 1});
  const FixtureElement floor[] = {FixtureElement::segment({-2000, 100}, {2000, 100})};
  world.createBody({.type = BodyType::staticBody}, floor);
  ParticleSystem* liquid = world.particleSystem(world.createParticleSystem({.radius = 3, .strictContactCheck = true}));
  int made = liquid->createGroup({.position = {50, 0}, .width = 30, .height = 30, .velocity = {0, 600}});
  world.start();
  run(world, 120);
  ASSERT_EQ(liquid->count(), made);
  for (int i = 0; i < made; ++i) EXPECT_LT(liquid->position(i).y, 100);  // through the sensor, not the floor
  EXPECT_GT(liquid->particlesInBox({-100, 80}, {200, 100}).size(), 0u);
}

}  // namespace

// A 24-point box in a pool 240 points wide floats as deep as its density says (the liquid's
// is 1); a heavy one rests on the floor, not on trapped liquid.
TEST(LiquidBuoyancy, BodiesSinkAsFarAsTheirDensitySays) {
  struct Case {
    float density;
    float submerged;  // share of the box below the surface
  };
  for (const Case& c : {Case{0.2f, 0.2f}, Case{0.5f, 0.5f}, Case{3.0f, 1.0f}}) {
    SCOPED_TRACE(c.density);
    PhysicsWorld world;
    world.setGravity({0, 10});
    const FixtureElement walls[] = {
        FixtureElement::segment({0, 0}, {240, 0}), FixtureElement::segment({240, 0}, {240, 200}),
        FixtureElement::segment({240, 200}, {0, 200}), FixtureElement::segment({0, 200}, {0, 0})};
    world.createBody({.type = BodyType::staticBody}, walls);
    ParticleSystem* liquid =
        world.particleSystem(world.createParticleSystem({.radius = 3, .strictContactCheck = true}));
    liquid->createGroup({.position = {120, 165}, .width = 236, .height = 66, .flags = particleTensile});
    world.start();
    run(world, 200);
    FixtureElement box = FixtureElement::box(24, 24);
    box.density = c.density;
    BodyId body = world.createBody({.position = {120, 110}}, {&box, 1});
    run(world, 600);
    float surface = 200;  // a radius above the highest particle away from the box
    for (int i = 0; i < liquid->count(); ++i) {
      const Vec2 p = liquid->position(i);
      if (p.x < 60 || p.x > 180) surface = std::min(surface, p.y - 3);
    }
    const float bottom = world.pose(body).position.y + 12;
    EXPECT_NEAR(std::clamp((bottom - surface) / 24, 0.0f, 1.0f), c.submerged, 0.1f);
    if (c.density > 1) {
      EXPECT_GT(bottom, 198);  // on the floor
    }
  }
}
