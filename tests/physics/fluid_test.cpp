#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/console.h"
#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"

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
  EXPECT_GT(world.pose(heavy).position.y, kBox - 15);     // lies on the floor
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
