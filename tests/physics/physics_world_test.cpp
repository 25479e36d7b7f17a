/*
 * Drives the physics world without display objects: bodies carry made-up handles, and listeners
 * record the contacts that steps produce. Most tests drop a small body towards a static floor and
 * check what was reported or where the body ended up. Others cover changes requested while a step
 * is running, unit conversion, stale ids, queries and extreme input. Timings assume 60 steps a
 * second, gravity of 10 m/s² and 30 points to the metre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/console.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

// Handles here only need to be distinct; the world stores them and hands them back in events, so
// no object has to exist behind them.
ObjectHandle object(std::uint32_t index) { return {index, 1}; }

void run(PhysicsWorld& world, int steps) {
  for (int i = 0; i < steps; ++i) world.step();
}

// Copies of the event fields a test needs after the callback has returned.
struct Recorded {
  ContactPhase phase;
  ObjectHandle object1, object2;
  int element1, element2;
};

// The element numbers of one body as a contact with `body` reports them, in order seen.
std::vector<int> elementsOf(const std::vector<Recorded>& contacts, ObjectHandle body) {
  std::vector<int> elements;
  for (const Recorded& c : contacts) {
    // A body may be reported on either side of a contact, so both sides are checked.
    if (c.object1 == body) elements.push_back(c.element1);
    if (c.object2 == body) elements.push_back(c.element2);
  }
  return elements;
}

struct World : ::testing::Test {
  PhysicsWorld world;
  std::vector<Recorded> began;
  BodyId ground;

  void SetUp() override {
    world.setGravity({0, 10});
    // Element 1 is far away, element 2 is the floor the others land on.
    const FixtureElement floor[] = {FixtureElement::segment({-500, -500}, {-400, -500}),
                                    FixtureElement::box(400, 20, {0, 10})};
    // The floor box is centred 10 below the body and is 20 tall, so its top lies at y = 100 and
    // its underside at 120. Other tests rely on both numbers.
    ground = world.createBody({.type = BodyType::staticBody, .position = {0, 100}, .object = object(1)}, floor);
    world.collision.add([this](const ContactEvent& e) {
      if (e.phase == ContactPhase::began) began.push_back({e.phase, e.object1, e.object2, e.element1, e.element2});
      return false;
    });
    world.start();
  }
};

TEST(WorldContacts, NameEachElementByItsPositionInTheList) {
  // Three elements, one of them low enough to land: a circle, a box, or a ten-corner outline
  // (more than one Box2D polygon). Box2D keeps its own fixture list in the reverse order.
  std::vector<float> decagon;
  // Steps of 0.6283 radians are a tenth of a turn. Ten corners exceed Box2D's limit of 8 per
  // polygon, so element 3 needs several fixtures that must all report the same number.
  for (int k = 0; k < 10; ++k) {
    decagon.push_back(12 * std::cos(k * 0.6283f));
    decagon.push_back(12 * std::sin(k * 0.6283f));
  }
  for (int landing = 1; landing <= 3; ++landing) {
    SCOPED_TRACE(landing);
    PhysicsWorld world;
    const FixtureElement floor[] = {FixtureElement::segment({-500, -500}, {-400, -500}),
                                    FixtureElement::box(400, 20, {0, 110})};
    world.createBody({.type = BodyType::staticBody, .object = object(1)}, floor);
    // The chosen element hangs 30 below the body's origin and the others sit 30 above it, 30
    // points apart in x. With the body at y = 40 the landing part starts at 70, above a floor
    // whose top is at 100.
    auto at = [&](int element) { return Vec2{30.0f * element, element == landing ? 30.0f : -30.0f}; };
    FixtureElement parts[] = {FixtureElement::circle(6, at(1)), FixtureElement::box(10, 10, at(2)),
                              FixtureElement::polygon(decagon)};
    // The outline is centred on the origin, so its corners are shifted one by one to the place the
    // other two elements get from their offset argument.
    for (size_t i = 0; i < parts[2].points.size(); i += 2) {
      parts[2].points[i] += at(3).x;
      parts[2].points[i + 1] += at(3).y;
    }
    world.createBody({.position = {0, 40}, .object = object(2)}, parts);
    std::vector<Recorded> began;
    world.collision.add([&](const ContactEvent& e) {
      began.push_back({e.phase, e.object1, e.object2, e.element1, e.element2});
      return false;
    });
    world.start();
    run(world, 60);
    ASSERT_FALSE(began.empty());
    // Only the first contact counts: the body lands off balance and may tip, letting its other
    // elements touch later.
    EXPECT_EQ(elementsOf(began, object(2)).front(), landing);
    EXPECT_EQ(elementsOf(began, object(1)).front(), 2);
  }
}

TEST_F(World, DegeneratePolygonIsSkippedButKeepsItsPosition) {
  ConsoleCapture console;
  const FixtureElement parts[] = {FixtureElement::polygon({0, 0, 10, 0, 20, 0}),  // no area
                                  FixtureElement::box(10, 10)};
  BodyId body = world.createBody({.position = {0, 0}, .object = object(2)}, parts);
  // The skipped polygon is mentioned once on the console, yet it still counts as an element, so
  // the box after it remains number 2.
  EXPECT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(world.elementCount(body), 2);
  run(world, 90);
  ASSERT_FALSE(began.empty());
  EXPECT_EQ(elementsOf(began, object(2)).front(), 2);
}

TEST_F(World, SensorReportsContactWithoutStoppingAnything) {
  std::vector<ContactPhase> phases;
  world.collision.add([&](const ContactEvent& e) {
    if (e.object1 == object(3) || e.object2 == object(3)) phases.push_back(e.phase);
    return false;
  });
  FixtureElement gate = FixtureElement::box(100, 10);
  gate.sensor = true;
  world.createBody({.type = BodyType::staticBody, .position = {0, 20}, .object = object(3)}, {&gate, 1});
  const FixtureElement ball[] = {FixtureElement::circle(3)};
  BodyId falling = world.createBody({.position = {0, 0}, .object = object(2)}, ball);
  run(world, 30);  // free fall through the gate: 10 m/s² for half a second
  // Undisturbed fall gives 10 x 0.5 = 5 m/s, or 150 points a second; a push from the gate would
  // show as a lower speed.
  EXPECT_NEAR(world.linearVelocity(falling).y, 10.0f * 30 / 60 * kPointsPerMetre, 1.0f);
  // The gate spans y from 15 to 25. After half a second the ball has fallen about 38 points, so
  // even its top edge is past the gate and the contact has ended.
  EXPECT_EQ(phases, (std::vector<ContactPhase>{ContactPhase::began, ContactPhase::ended}));
}

TEST_F(World, SolvedContactsComeBeforeAndAfterTheSolverWithTheLandingImpulse) {
  std::vector<std::string> order;
  float largestImpulse = 0;
  int landingElement = 0;
  bool sensorSolved = false;
  const auto touchesGate = [](const ContactEvent& e) { return e.object1 == object(3) || e.object2 == object(3); };
  world.preCollision.add([&](const ContactEvent& e) {
    order.push_back("pre");
    sensorSolved |= touchesGate(e);
    return false;
  });
  world.postCollision.add([&](const ContactEvent& e) {
    order.push_back("post");
    sensorSolved |= touchesGate(e);
    // The event comes again on later steps while the box rests, so the maximum is kept instead of
    // the last value.
    largestImpulse = std::max(largestImpulse, e.normalImpulse);
    // Picks the floor's element number whichever side of the contact the floor is on.
    landingElement = e.object1 == object(1) ? e.element1 : e.element2;
    return false;
  });
  FixtureElement gate = FixtureElement::box(100, 10);
  gate.sensor = true;  // sensors are never solved: neither event
  world.createBody({.type = BodyType::staticBody, .position = {0, 40}, .object = object(3)}, {&gate, 1});
  const FixtureElement box[] = {FixtureElement::box(10, 10)};
  world.createBody({.position = {0, 0}, .object = object(2)}, box);
  run(world, 90);
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order.front(), "pre");
  // One box on one floor makes a single touching contact, so the first two entries belong to the
  // same solve.
  EXPECT_EQ(order[1], "post");
  EXPECT_GT(largestImpulse, 0.0f);
  EXPECT_EQ(landingElement, 2);  // the floor
  EXPECT_FALSE(sensorSolved);
}

TEST_F(World, WholeBodySensorFlagTurnsCollisionOff) {
  const FixtureElement ball[] = {FixtureElement::circle(5)};
  BodyId body = world.createBody({.position = {0, 80}, .object = object(2)}, ball);
  world.setSensor(body, true);
  run(world, 60);
  // 120 is the floor's underside. From 80, one second of free fall covers 5 m or 150 points, far
  // enough to be clear of it.
  EXPECT_GT(world.pose(body).position.y, 120);  // fell through the floor
  EXPECT_TRUE(world.isSensor(body));
}

TEST_F(World, ChangesAskedForInsideContactCallbacksApplyAfterTheStep) {
  const FixtureElement box[] = {FixtureElement::box(10, 10)};
  BodyId lander = world.createBody({.position = {0, 80}, .object = object(2)}, box);
  BodyId bystander = world.createBody({.position = {200, 0}, .object = object(3)}, box);
  BodyId spawned;
  JointId joint;
  float velocityInsideCallback = -1;
  world.preCollision.add([&](const ContactEvent&) {
    // Each of these asserts inside Box2D while it steps.
    world.setPose(lander, {{50, 0}, 45});
    world.setActive(bystander, false);
    world.setLinearVelocity(lander, {0, -30});
    // Read straight after asking for -30: the getter still returns the positive falling speed,
    // because the request waits for the step to finish.
    velocityInsideCallback = world.linearVelocity(lander).y;
    // The callback can run more than once, so the body and joint are requested only the first
    // time.
    if (spawned.isNull()) {
      spawned = world.createBody({.position = {-100, 0}}, box);
      // Joins a body requested one line earlier, so the id returned during a step must be usable
      // at once, before the deferred work has been applied.
      joint = world.createJoint(WeldJointDef{lander, spawned, {0, 0}});
    }
    // The ground is one of the two bodies in the contact being handled, so it has to stay in place
    // until the step is over. If the callback runs again, the request repeats harmlessly on a
    // stale id.
    world.removeBody(ground);
    world.step();  // a step inside a step is ignored
    return false;
  });
  run(world, 60);
  ASSERT_TRUE(world.bodyExists(spawned));
  EXPECT_GT(velocityInsideCallback, 0);  // still the falling speed while the step ran
  EXPECT_FALSE(world.bodyExists(ground));
  EXPECT_FALSE(world.isActive(bystander));
  EXPECT_TRUE(world.jointExists(joint));
  EXPECT_EQ(world.jointInfo(joint).kind, JointKind::weld);
}

TEST_F(World, SettersAndGettersSpeakContentUnits) {
  const FixtureElement box[] = {FixtureElement::box(30, 30)};
  BodyId body = world.createBody({.position = {60, -90}, .rotation = 30, .object = object(2)}, box);
  EXPECT_NEAR(world.pose(body).position.x, 60, 1e-3);
  EXPECT_NEAR(world.pose(body).rotation, 30, 1e-3);
  EXPECT_NEAR(world.mass(body), 1.0f, 1e-4);  // one square metre at density 1
  world.setGravityScale(body, 0);
  world.setLinearVelocity(body, {30, 0});
  world.setAngularVelocity(body, 90);
  run(world, 60);
  // One second at 30 points and 90 degrees a second takes x from 60 to 90 and the angle from 30 to
  // 120; zero gravity scale keeps y at -90.
  EXPECT_NEAR(world.pose(body).position.x, 90, 0.5);
  EXPECT_NEAR(world.pose(body).position.y, -90, 0.5);
  EXPECT_NEAR(world.pose(body).rotation, 120, 0.5);
  EXPECT_EQ(world.bodyOf(object(2)), body);
  EXPECT_EQ(world.objectOf(body), object(2));

  world.setFixedRotation(body, true);
  world.setBullet(body, true);
  world.setLinearDamping(body, 2);
  world.setAngularDamping(body, -1);  // refused by Box2D: clamped
  EXPECT_TRUE(world.isFixedRotation(body));
  EXPECT_TRUE(world.isBullet(body));
  EXPECT_FLOAT_EQ(world.linearDamping(body), 2);
  EXPECT_FLOAT_EQ(world.angularDamping(body), 0);
}

TEST_F(World, PausedWorldStandsStill) {
  const FixtureElement ball[] = {FixtureElement::circle(5)};
  BodyId body = world.createBody({.position = {0, 0}}, ball);
  world.pause();
  run(world, 30);
  // Exact comparison: steps taken while paused must not move the body at all.
  EXPECT_EQ(world.pose(body).position.y, 0);
  world.start();
  run(world, 30);
  EXPECT_GT(world.pose(body).position.y, 0);
}

TEST_F(World, PoseSinkHearsEveryMovedBodyAfterEachStep) {
  std::vector<ObjectHandle> moved;
  world.setPoseSink([&](ObjectHandle o, const BodyPose&) { moved.push_back(o); });
  const FixtureElement ball[] = {FixtureElement::circle(5)};
  world.createBody({.position = {0, 0}, .object = object(2)}, ball);
  // The floor carries a handle as well, so its absence from the list comes from being static and
  // not from lacking an object.
  world.step();
  EXPECT_EQ(moved, std::vector<ObjectHandle>{object(2)});  // the static floor is never reported
}

TEST_F(World, RemovedBodyLeavesStaleIdsHarmless) {
  const FixtureElement ball[] = {FixtureElement::circle(5)};
  BodyId body = world.createBody({.position = {0, 0}, .object = object(2)}, ball);
  world.removeBody(body);
  // The second removal and the setter below use an id whose body is gone; both must do nothing,
  // and the getter falls back to a zero pose.
  world.removeBody(body);
  world.setLinearVelocity(body, {1, 1});
  EXPECT_FALSE(world.bodyExists(body));
  EXPECT_TRUE(world.bodyOf(object(2)).isNull());
  EXPECT_EQ(world.pose(body).position, Vec2{});
}

TEST_F(World, QueriesFindBodiesByBoxAndByPoint) {
  const FixtureElement ball[] = {FixtureElement::circle(10)};
  BodyId a = world.createBody({.type = BodyType::staticBody, .position = {0, 0}}, ball);
  BodyId b = world.createBody({.type = BodyType::staticBody, .position = {50, 0}}, ball);
  // Vectors are compared in order, so the result must list a before b. The fixture's floor starts
  // at y = 100, outside both boxes.
  EXPECT_EQ(world.queryBox({-20, -20}, {60, 5}), (std::vector<BodyId>{a, b}));
  // Once sorted, the box covers x from -5 to 45, which reaches the second circle's left edge at
  // 40.
  EXPECT_EQ(world.queryBox({45, 5}, {-5, -5}), (std::vector<BodyId>{a, b}));  // corners in any order
  // Nine points from the centre is inside the radius of 10; the first circle is far out of reach.
  EXPECT_EQ(world.queryPoint({50, 9}), std::vector<BodyId>{b});
  // Lies in the gap between the circles, which end at x = 10 and resume at x = 40.
  EXPECT_TRUE(world.queryPoint({25, 0}).empty());
  EXPECT_TRUE(world.queryBox({std::nanf(""), 0}, {1, 1}).empty());
}

}  // namespace

namespace {

// Box2D asserts on values like these; the world must take every one of them in its stride.
TEST(WorldInput, HostileValuesNeverReachBox2D) {
  // `huge` is finite but close to the largest float, so doubling or squaring it overflows to
  // infinity. A check for finite input alone would let it through; the size has to be limited too.
  const float inf = INFINITY, nan = NAN, huge = 3e38f;
  ConsoleCapture console;
  PhysicsWorld world;
  world.start(false);
  FixtureElement odd = FixtureElement::box(10, 10);
  odd.density = -5;
  odd.friction = nan;
  // Mixes a box with a negative density and NaN friction with shapes that have no usable size:
  // zero and NaN radii, a segment of no length and an outline with an odd number of coordinates.
  const FixtureElement parts[] = {odd, FixtureElement::circle(0), FixtureElement::circle(nan),
                                  FixtureElement::segment({1, 1}, {1, 1}), FixtureElement::polygon({1, 2, 3})};
  BodyId a = world.createBody({.position = {nan, inf}, .rotation = inf}, parts);
  BodyId b = world.createBody({.position = {huge, -huge}}, std::vector{FixtureElement::circle(5)});
  // A body without fixtures has no shape to take a mass from, yet it goes through the same calls
  // as the rest.
  BodyId nothing = world.createBody({}, std::span<const FixtureElement>{});
  BodyId ground = world.createBody({.type = BodyType::staticBody}, std::vector{FixtureElement::box(10, 10)});

  // The static ground is included, so setters meant for moving bodies are also tried on one that
  // cannot move.
  for (BodyId body : {a, b, nothing, ground}) {
    world.setPose(body, {{huge, huge}, huge});
    world.setLinearVelocity(body, {huge, -huge});
    world.setAngularVelocity(body, huge);
    world.applyForce(body, {huge, huge}, {huge, 0});
    world.applyLinearImpulse(body, {-huge, huge}, {0, 0});
    world.applyTorque(body, huge);
    world.setGravityScale(body, huge);
    world.setLinearDamping(body, huge);
    world.setAngularDamping(body, nan);
    world.setLinearVelocity(body, {nan, 0});
  }
  world.setGravity({huge, nan});
  world.setGravity({huge, huge});
  const JointDef joints[] = {
      DistanceJointDef{a, b, {nan, 0}, {huge, huge}, huge, -1},
      RevoluteJointDef{.bodyA = a, .bodyB = b, .motorSpeed = huge, .maxMotorTorque = -huge, .enableLimit = true,
                       .lowerAngle = nan, .upperAngle = -huge},
      PrismaticJointDef{.bodyA = a, .bodyB = ground, .axis = {nan, inf}, .enableLimit = true, .lowerTranslation = 5,
                        .upperTranslation = -5},
      PulleyJointDef{a, b, {0, 0}, {0, 0}, {0, 0}, {0, 0}, -3},
      WheelJointDef{.bodyA = ground, .bodyB = b, .axis = {0, 0}, .frequency = nan},
      WeldJointDef{ground, a, {inf, inf}},
      FrictionJointDef{a, b, {0, 0}, nan, -1},
      TouchJointDef{.body = ground, .target = {nan, nan}, .maxForce = nan, .frequency = -1},
      TouchJointDef{.body = b, .target = {huge, huge}, .maxForce = huge, .frequency = huge, .dampingRatio = huge},
  };
  // Both setters are called on each joint whatever its kind, so a motor speed reaches welds and a
  // touch target reaches wheels. Ids of refused joints take the same path.
  for (const JointDef& joint : joints) {
    JointId id = world.createJoint(joint);
    world.setMotorSpeed(id, huge);
    world.setTouchTarget(id, {huge, nan});
  }
  // Creating and setting is not enough: a bad value might only surface once the solver has worked
  // with it for a while.
  for (int i = 0; i < 120; ++i) world.step();
  EXPECT_TRUE(world.bodyExists(a));
  // A body whose position had turned into NaN would drop out of the query. At least three of the
  // four must be found; the one without fixtures has no shape to find it by. The query corners are
  // extreme as well and must still span the world.
  EXPECT_TRUE(world.queryBox({-huge, -huge}, {huge, huge}).size() >= 3);
}

}  // namespace
