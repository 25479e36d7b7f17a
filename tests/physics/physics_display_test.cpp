/*
 * Checks both directions of the link between display objects and bodies: a step sends poses
 * through the sink to the object, and setting the object's position or rotation writes to its
 * body. Removal on either side breaks the link. The last test covers particles, whose images are
 * added, moved and dropped to match the particle system.
 */
#include <gtest/gtest.h>

#include "platform/runtime/console.h"
#include "platform/liquid/fluid.h"
#include "platform/liquid/fluid_draw.h"
#include "platform/display/group.h"
#include "platform/physics/physics.h"
#include "platform/display/shapes.h"

using namespace platform;

namespace {

// A world whose steps move display objects, as the host sets it up.
struct Bound : ::testing::Test {
  // Declared before root so that it is destroyed after it: a crate still alive at teardown is
  // unlinked from a world that still exists.
  PhysicsWorld world;
  Group root;
  Group* parent = nullptr;
  Rect* crate = nullptr;
  BodyId body;

  void SetUp() override {
    world.setPoseSink([](ObjectHandle object, const BodyPose& pose) {
      if (DisplayObject* o = resolve(object)) o->setPoseFromBody(pose.position.x, pose.position.y, pose.rotation);
    });
    parent = &root.add<Group>();
    // With an offset and rotated parent, a body pose taken in root coordinates would differ from
    // the crate's own (10, 20).
    parent->setPosition(100, 50);
    parent->setRotation(30);
    crate = &parent->add<Rect>(20, 20);
    crate->setPosition(10, 20);
    const FixtureElement box[] = {FixtureElement::box(20, 20)};
    body = world.createBody({.position = {10, 20}, .object = crate->handle()}, box);
    world.start();
  }
};

TEST_F(Bound, BodyIsTheObjectsOwnPoseWhateverItsParentDoes) {
  parent->setPosition(-300, 400);
  parent->setRotation(90);
  EXPECT_EQ(world.pose(body).position, (Vec2{10, 20}));

  crate->setPosition(40, -20);
  crate->setRotation(15);
  EXPECT_NEAR(world.pose(body).position.x, 40, 1e-4);
  EXPECT_NEAR(world.pose(body).position.y, -20, 1e-4);
  EXPECT_NEAR(world.pose(body).rotation, 15, 1e-4);

  for (int i = 0; i < 30; ++i) world.step();
  EXPECT_NEAR(crate->x(), 40, 1e-3);
  EXPECT_NEAR(crate->y(), world.pose(body).position.y, 1e-3);
  EXPECT_GT(crate->y(), -20 + 10);  // half a second of falling
}

TEST_F(Bound, MovingTheObjectInsideAContactCallbackMovesTheBodyAfterTheStep) {
  const FixtureElement floor[] = {FixtureElement::box(200, 10)};
  world.createBody({.type = BodyType::staticBody, .position = {10, 60}}, floor);
  bool moved = false;
  ListenerId listener = world.collision.add([&](const ContactEvent& e) {
    if (!moved && e.phase == ContactPhase::began) {
      crate->setPosition(-50, -50);  // Box2D refuses this while it steps
      moved = true;
    }
    return false;
  });
  // Stops at the step that moved the crate, before gravity can pull the body away from (-50, -50).
  // The crate's underside starts at 30 and the floor's top is at 55, so it has 25 points to fall.
  for (int i = 0; i < 60 && !moved; ++i) world.step();
  // The listener holds a reference to the local `moved`, while the world is a fixture member and
  // outlives this function, so it must go before the test returns.
  world.collision.remove(listener);  // the tree's teardown ends the contact later
  ASSERT_TRUE(moved);
  EXPECT_NEAR(world.pose(body).position.x, -50, 1e-3);
  EXPECT_NEAR(world.pose(body).position.y, -50, 1e-3);
}

TEST_F(Bound, RemovingTheObjectRemovesItsBodyAndJoints) {
  const FixtureElement box[] = {FixtureElement::box(5, 5)};
  BodyId other = world.createBody({.type = BodyType::staticBody, .position = {0, 0}}, box);
  JointId joint = world.createJoint(DistanceJointDef{other, body, {0, 0}, {10, 20}});
  parent->removeSelf();
  EXPECT_FALSE(world.bodyExists(body));
  EXPECT_FALSE(world.jointExists(joint));
  EXPECT_TRUE(world.bodyExists(other));
}

TEST_F(Bound, RemovedBodyLetsGoOfItsObject) {
  world.removeBody(body);
  EXPECT_EQ(crate->bodyLink(), nullptr);
  crate->setPosition(1, 2);  // nothing to move
}

}  // namespace

namespace {

TEST(ParticleImages, OneTintedImagePerParticleFollowingIt) {
  PhysicsWorld world;
  Group root;
  Group& layer = root.add<Group>();
  ParticleSystemId id = world.createParticleSystem({.radius = 3});
  ParticleSystem& liquid = *world.particleSystem(id);
  liquid.createGroup({.position = {0, 0}, .width = 9, .height = 9, .color = {0.1f, 0.2f, 0.3f, 0.9f}});
  ConsoleCapture console;  // the picture is missing: inert images of the right size
  ParticleImages images(world, id, layer, "images/particles/none.png", 4);
  ASSERT_EQ(layer.numChildren(), 4u);
  // Width is twice the last constructor argument, 2 x 4 = 8, and does not depend on the particle
  // radius of 3.
  EXPECT_EQ(layer.child(0).width(), 8);
  EXPECT_EQ(layer.child(3).fillColor(), (Color{0.1f, 0.2f, 0.3f, 0.9f}));

  world.start();
  world.step();
  Vec2 p = liquid.position(2);
  // Compared exactly: the image takes the particle's position unchanged, and child 2 belongs to
  // particle 2.
  EXPECT_EQ(layer.child(2).y(), p.y);
  EXPECT_GT(p.y, 0);

  world.pause();  // swallowed while the game is paused: the images go all the same
  liquid.destroyParticlesInBox({0, 0}, {100, 100}, 0);
  world.step();
  EXPECT_EQ(layer.numChildren(), 0u);
}

}  // namespace
