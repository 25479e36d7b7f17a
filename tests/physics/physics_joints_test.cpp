/*
 * Hangs or drives dynamic boxes through different joints, steps the world for a fixed time and
 * compares poses and joint readings with the expected motion. Distances are in points and angles
 * in degrees; y grows downwards, so gravity is positive and a positive angle turns clockwise. The
 * expected numbers rest on 60 steps making one second and 30 points making one metre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics.h"

using namespace platform;

namespace {

void run(PhysicsWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) world.step();
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Joints : ::testing::Test {
  PhysicsWorld world;
  BodyId anchor, box;

  void SetUp() override {
    world.setGravity({0, 10});
    const FixtureElement square[] = {FixtureElement::box(20, 20)};
    anchor = world.createBody({.type = BodyType::staticBody, .position = {0, 0}}, square);
    // The box's left edge is at 50 and the anchor's right edge at 10, so the two start 40 points
    // apart and do not touch.
    box = world.createBody({.position = {60, 0}}, square);
    world.start(false);
  }
};

TEST_F(Joints, RevoluteMotorTurnsClockwiseForPositiveSpeed) {
  JointId joint = world.createJoint(RevoluteJointDef{
      .bodyA = anchor, .bodyB = box, .anchor = {60, 0}, .enableMotor = true, .motorSpeed = 90, .maxMotorTorque = 1000});
  // With gravity off, only the motor turns the box: 60 steps at 90 degrees a second give 90, and
  // the same time at -90 brings it back to 0.
  world.setGravityScale(box, 0);
  run(world, 60);
  EXPECT_NEAR(world.pose(box).rotation, 90, 3);
  EXPECT_NEAR(world.jointAngle(joint), 90, 3);
  EXPECT_NEAR(world.jointInfo(joint).motorSpeed, 90, 1e-3);
  world.setMotorSpeed(joint, -90);
  run(world, 60);
  EXPECT_NEAR(world.pose(box).rotation, 0, 3);
}

TEST_F(Joints, RevoluteLimitsStopTheSwing) {
  // Reversed limits are put in order rather than handed to Box2D.
  JointId joint = world.createJoint(RevoluteJointDef{
      .bodyA = anchor, .bodyB = box, .anchor = {0, 0}, .enableLimit = true, .lowerAngle = 20, .upperAngle = -20});
  run(world, 120);  // gravity swings the arm clockwise (down), the limit holds it at 20
  EXPECT_NEAR(world.jointAngle(joint), 20, 2);
  // Reads -20 although 20 was passed as lowerAngle, which shows the swap.
  EXPECT_FLOAT_EQ(world.jointInfo(joint).lower, -20);
}

TEST_F(Joints, PrismaticSlidesAlongItsAxisBetweenItsLimits) {
  JointId joint = world.createJoint(PrismaticJointDef{.bodyA = anchor,
                                                      .bodyB = box,
                                                      .anchor = {60, 0},
                                                      .axis = {0, 2},  // any length
                                                      .enableLimit = true,
                                                      .lowerTranslation = -20,
                                                      .upperTranslation = 30});
  run(world, 120);
  // The axis of length 2 is normalised: the travel reads 30 points at the limit, the same as the
  // box's change in y.
  EXPECT_NEAR(world.jointTranslation(joint), 30, 1);
  EXPECT_NEAR(world.pose(box).position.x, 60, 0.1);
  EXPECT_NEAR(world.pose(box).position.y, 30, 1);
}

TEST_F(Joints, PrismaticMotorDrivesAtItsSpeed) {
  JointId joint = world.createJoint(PrismaticJointDef{.bodyA = anchor,
                                                      .bodyB = box,
                                                      .anchor = {60, 0},
                                                      .axis = {1, 0},
                                                      .enableMotor = true,
                                                      .motorSpeed = -30,
                                                      .maxMotorForce = 1000});
  run(world, 60);
  // One second at -30 points a second. The axis is horizontal, so the joint carries the weight and
  // gravity adds nothing to the travel.
  EXPECT_NEAR(world.jointTranslation(joint), -30, 1);
}

TEST_F(Joints, DistanceJointKeepsItsLengthAndSpringsWithAFrequency) {
  JointId rigid = world.createJoint(DistanceJointDef{anchor, box, {0, 0}, {60, 0}});
  run(world, 120);
  EXPECT_NEAR(distance(world.pose(box).position, {0, 0}), 60, 0.5);
  world.removeJoint(rigid);
  EXPECT_FALSE(world.jointExists(rigid));

  BodyId hanging = world.createBody({.position = {0, 60}}, std::vector{FixtureElement::box(20, 20)});
  JointId spring = world.createJoint(DistanceJointDef{anchor, hanging, {0, 0}, {0, 60}, 2, 0.5f});
  EXPECT_GT(world.jointInfo(spring).stiffness, 0);
  run(world, 240);
  // At 2 Hz the rest stretch is gravity over the squared angular frequency, 10 / 158 = 0.063 m or
  // about 1.9 points, so the box settles near 61.9.
  EXPECT_GT(world.pose(hanging).position.y, 60.5);  // stretched by its weight, not rigid
  EXPECT_LT(world.pose(hanging).position.y, 120);
}

TEST_F(Joints, TouchJointPullsItsBodyToTheTarget) {
  JointId joint = world.createJoint(TouchJointDef{.body = box, .target = {60, 0}, .maxForce = 1000,
                                                  .frequency = 5, .dampingRatio = 1});
  // The joint was made with its target on the box's centre, so the long pull comes from this
  // change alone.
  world.setTouchTarget(joint, {120, -60});
  run(world, 120);
  EXPECT_NEAR(world.pose(box).position.x, 120, 2);
  EXPECT_NEAR(world.pose(box).position.y, -60, 2);
  EXPECT_EQ(world.jointInfo(joint).target, (Vec2{120, -60}));
}

TEST_F(Joints, WeldHoldsAndPulleyTradesHeights) {
  world.createJoint(WeldJointDef{anchor, box, {30, 0}});
  run(world, 60);
  EXPECT_NEAR(world.pose(box).position.y, 0, 1);
  EXPECT_NEAR(world.pose(box).rotation, 0, 1);

  const FixtureElement square[] = {FixtureElement::box(10, 10)};
  BodyId heavy = world.createBody({.position = {200, 100}}, square);
  BodyId light = world.createBody({.position = {300, 100}}, std::vector{FixtureElement::box(5, 5)});
  world.createJoint(PulleyJointDef{heavy, light, {200, 0}, {300, 0}, {200, 100}, {300, 100}, 0});  // ratio 0 -> 1
  // Areas of 100 and 25 make the masses 4 to 1, so the heavy side accelerates at 3/5 of gravity, 6
  // m/s². Half a second of that is 0.75 m, about 22 points, well short of the 100 points of rope
  // on the light side.
  run(world, 30);
  float down = world.pose(heavy).position.y - 100, up = 100 - world.pose(light).position.y;
  EXPECT_GT(down, 1);
  EXPECT_NEAR(down, up, 0.5);
}

TEST_F(Joints, WheelAndFrictionJointsAreMade) {
  JointId wheel = world.createJoint(WheelJointDef{.bodyA = anchor, .bodyB = box, .anchor = {60, 0}, .axis = {0, 1},
                                                  .frequency = 1, .dampingRatio = 0.7f});
  EXPECT_EQ(world.jointInfo(wheel).kind, JointKind::wheel);
  EXPECT_GT(world.jointInfo(wheel).stiffness, 0);
  run(world, 60);
  // The rest sag at 1 Hz is 10 / 39.5 = 0.25 m, about 7.6 points down the axis, so a bound of 3
  // leaves room for a spring that is still settling.
  EXPECT_GT(world.jointTranslation(wheel), 3);  // sagging on its spring
  // A zero axis has no direction to normalise, yet the joint must still be made.
  EXPECT_FALSE(world.createJoint(WheelJointDef{.bodyA = anchor, .bodyB = box, .axis = {0, 0}}).isNull());

  world.setGravity({0, 0});
  BodyId slider = world.createBody({.position = {-200, 0}}, std::vector{FixtureElement::box(10, 10)});
  world.createJoint(FrictionJointDef{anchor, slider, {-200, 0}, 100, 100});
  world.setLinearVelocity(slider, {60, 0});
  run(world, 30);
  // Gravity is off and nothing touches the slider, so the friction joint is what takes away its 60
  // points a second.
  EXPECT_NEAR(world.linearVelocity(slider).x, 0, 1e-3);
}

TEST_F(Joints, RefusedAndOrphanedJoints) {
  // A joint needs two distinct existing bodies; the same body twice, or a null id, yields a null
  // joint id.
  EXPECT_TRUE(world.createJoint(WeldJointDef{box, box, {0, 0}}).isNull());
  EXPECT_TRUE(world.createJoint(WeldJointDef{box, BodyId{}, {0, 0}}).isNull());
  JointId a = world.createJoint(RevoluteJointDef{.bodyA = anchor, .bodyB = box, .anchor = {60, 0}});
  JointId b = world.createJoint(TouchJointDef{.body = box, .target = {60, 0}, .maxForce = 10});
  world.removeBody(box);  // takes both joints with it
  EXPECT_FALSE(world.jointExists(a));
  EXPECT_FALSE(world.jointExists(b));
  world.removeJoint(a);  // stale: nothing happens
  world.setTouchTarget(b, {0, 0});
}

}  // namespace
