// Body properties in content units. Every setter defers itself while the world is busy, so
// a contact listener may call any of them; values that are not finite are ignored.
#include "platform/physics/internal/physics_body.h"

#include <algorithm>

#include "platform/physics/physics.h"

namespace platform {
namespace {

// Null both for an id that finds no record and for a record without a body, so callers have one
// test to make.
b2Body* live(const PhysicsBody* record) { return record ? record->body : nullptr; }

}  // namespace

// The lambda copies the arguments, references included, because the caller's values may be gone
// when the queued call runs. That call enters the setter from the top and resolves the id afresh,
// so no body pointer is held across the wait. When the call was queued, the macro returns from the
// setter.
#define STILLO_DEFER(call) \
  if (deferIfBusy([=, this] { call; })) return

BodyPose PhysicsWorld::pose(BodyId id) const {
  const b2Body* b = live(resolve(id));
  if (!b) return {};
  return {toPoints(b->GetPosition()), toDegrees(b->GetAngle())};
}

void PhysicsWorld::setPose(BodyId id, const BodyPose& p) {
  // Checked before deferring, so a bad value is never queued.
  if (!isFinite(p.position) || !std::isfinite(p.rotation)) return;
  STILLO_DEFER(setPose(id, p));
  if (b2Body* b = live(resolve(id))) {
    // The remainder drops whole turns and keeps the sign: 725 becomes 5 and -370 becomes -10.
    // Reading the pose back therefore gives the reduced angle.
    b->SetTransform(toMetres(bounded(p.position, kMaxPoints)), toRadians(std::fmod(p.rotation, 360.0f)));
  }
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
  const b2Body* b = live(resolve(id));
  // A missing body reads as static, so this answer alone does not show that the body exists.
  if (!b) return BodyType::staticBody;
  switch (b->GetType()) {
    case b2_staticBody:
      return BodyType::staticBody;
    case b2_kinematicBody:
      return BodyType::kinematicBody;
    case b2_dynamicBody:
      break;
  }
  return BodyType::dynamicBody;
}

void PhysicsWorld::setSensor(BodyId id, bool sensor) {
  STILLO_DEFER(setSensor(id, sensor));
  PhysicsBody* record = resolve(id);
  if (!live(record)) return;
  // Box2D keeps the sensor flag per fixture, so the record holds the body's own answer, which
  // isSensor can give even when there are no fixtures.
  record->sensor = sensor;
  for (b2Fixture* f = record->body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}

bool PhysicsWorld::isSensor(BodyId id) const {
  const PhysicsBody* record = resolve(id);
  return record && record->sensor;
}

void PhysicsWorld::setActive(BodyId id, bool active) {
  STILLO_DEFER(setActive(id, active));
  b2Body* b = live(resolve(id));
  if (!b || b->IsEnabled() == active) return;
  // Box2D reports the ended contacts from inside SetEnabled. The scope marks the world as busy
  // meanwhile, so setters called by those listeners are queued and do not change bodies halfway
  // through.
  BusyScope busy(*this);
  b->SetEnabled(active);  // deactivation ends contacts, which report "ended"
}

bool PhysicsWorld::isActive(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b && b->IsEnabled();
}

void PhysicsWorld::setAwake(BodyId id, bool awake) {
  STILLO_DEFER(setAwake(id, awake));
  // Putting a body to sleep also clears its velocities and gathered forces in Box2D, so a velocity
  // set just before is lost.
  if (b2Body* b = live(resolve(id))) b->SetAwake(awake);
}

bool PhysicsWorld::isAwake(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b && b->IsAwake();
}

void PhysicsWorld::setSleepingAllowed(BodyId id, bool allowed) {
  STILLO_DEFER(setSleepingAllowed(id, allowed));
  // Forbidding sleep also wakes the body.
  if (b2Body* b = live(resolve(id))) b->SetSleepingAllowed(allowed);
}

void PhysicsWorld::setGravityScale(BodyId id, float scale) {
  if (!std::isfinite(scale)) return;
  STILLO_DEFER(setGravityScale(id, scale));
  if (b2Body* b = live(resolve(id))) {
    b->SetGravityScale(bounded(scale, kMaxPoints));
    // Box2D does not wake a body for a new gravity scale; without this a sleeping one would hang
    // where it is until something else woke it.
    b->SetAwake(true);
  }
}

float PhysicsWorld::gravityScale(BodyId id) const {
  const b2Body* b = live(resolve(id));
  // The fallback is 1, normal gravity, where most other getters here give 0.
  return b ? b->GetGravityScale() : 1.0f;
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec2 v) {
  if (!isFinite(v)) return;
  STILLO_DEFER(setLinearVelocity(id, v));
  // The limit applies in points, before the conversion to metres. Box2D ignores velocities on
  // static bodies, and a nonzero one wakes a sleeping body.
  if (b2Body* b = live(resolve(id))) b->SetLinearVelocity(toMetres(bounded(v, kMaxPoints)));
}

Vec2 PhysicsWorld::linearVelocity(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b ? toPoints(b->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  STILLO_DEFER(setAngularVelocity(id, degreesPerSecond));
  // The same numeric limit serves here for degrees per second.
  if (b2Body* b = live(resolve(id))) b->SetAngularVelocity(toRadians(bounded(degreesPerSecond, kMaxPoints)));
}

float PhysicsWorld::angularVelocity(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b ? toDegrees(b->GetAngularVelocity()) : 0.0f;
}

void PhysicsWorld::setLinearDamping(BodyId id, float damping) {
  if (!std::isfinite(damping)) return;
  STILLO_DEFER(setLinearDamping(id, damping));
  // Negative damping would add speed at each step, so -2 is stored as 0.
  if (b2Body* b = live(resolve(id))) b->SetLinearDamping(std::clamp(damping, 0.0f, kMaxPoints));
}

float PhysicsWorld::linearDamping(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b ? b->GetLinearDamping() : 0.0f;
}

void PhysicsWorld::setAngularDamping(BodyId id, float damping) {
  if (!std::isfinite(damping)) return;
  STILLO_DEFER(setAngularDamping(id, damping));
  if (b2Body* b = live(resolve(id))) b->SetAngularDamping(std::clamp(damping, 0.0f, kMaxPoints));
}

float PhysicsWorld::angularDamping(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b ? b->GetAngularDamping() : 0.0f;
}

void PhysicsWorld::setFixedRotation(BodyId id, bool fixed) {
  STILLO_DEFER(setFixedRotation(id, fixed));
  // A change of this flag also stops the current spin and makes Box2D work out the mass data
  // again.
  if (b2Body* b = live(resolve(id))) b->SetFixedRotation(fixed);
}

bool PhysicsWorld::isFixedRotation(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b && b->IsFixedRotation();
}

void PhysicsWorld::setBullet(BodyId id, bool bullet) {
  STILLO_DEFER(setBullet(id, bullet));
  // Bullets get continuous collision against other dynamic bodies too, at some cost, so that fast
  // ones do not pass through them.
  if (b2Body* b = live(resolve(id))) b->SetBullet(bullet);
}

bool PhysicsWorld::isBullet(BodyId id) const {
  const b2Body* b = live(resolve(id));
  return b && b->IsBullet();
}

float PhysicsWorld::mass(BodyId id) const {
  const b2Body* b = live(resolve(id));
  // Static bodies also have mass 0 in Box2D, so 0 does not mean that the body is missing.
  return b ? b->GetMass() : 0.0f;
}

void PhysicsWorld::applyForce(BodyId id, Vec2 force, Vec2 point) {
  if (!isFinite(force) || !isFinite(point)) return;
  STILLO_DEFER(applyForce(id, force, point));
  if (b2Body* b = live(resolve(id))) {
    // Only the point is converted from content units; the force goes to Box2D as given, within a
    // limit of its own. The point is in world coordinates, and a force off the centre of mass also
    // turns the body.
    const Vec2 f = bounded(force, kMaxSI);
    b->ApplyForce({f.x, f.y}, toMetres(bounded(point, kMaxPoints)), true);
  }
}

void PhysicsWorld::applyLinearImpulse(BodyId id, Vec2 impulse, Vec2 point) {
  if (!isFinite(impulse) || !isFinite(point)) return;
  STILLO_DEFER(applyLinearImpulse(id, impulse, point));
  if (b2Body* b = live(resolve(id))) {
    // Unlike a force, which is gathered for the next step, an impulse changes the velocity at
    // once: 2 on a mass of 4 adds 0.5 metres per second.
    const Vec2 j = bounded(impulse, kMaxSI);
    b->ApplyLinearImpulse({j.x, j.y}, toMetres(bounded(point, kMaxPoints)), true);
  }
}

void PhysicsWorld::applyTorque(BodyId id, float torque) {
  if (!std::isfinite(torque)) return;
  STILLO_DEFER(applyTorque(id, torque));
  if (b2Body* b = live(resolve(id))) b->ApplyTorque(bounded(torque, kMaxSI), true);
}

#undef STILLO_DEFER

// ---- queries

namespace {

// Gathers the bodies behind the fixtures that a Box2D box query reports. That query compares
// bounding boxes and not exact shapes, so without a point a body may be listed whose outline does
// not reach the box.
struct BodyCollector : b2QueryCallback {
  std::vector<BodyId> bodies;
  const b2Vec2* point = nullptr;  // when set, only fixtures containing it count

  bool ReportFixture(b2Fixture* fixture) override {
    // Returning true means go on; false would end the whole query at the first miss.
    if (point && !fixture->TestPoint(*point)) return true;
    BodyId id = PhysicsWorld::bodyIdOf(fixture->GetBody());
    // A body with several fixtures is reported once for each, but listed once.
    if (std::find(bodies.begin(), bodies.end(), id) == bodies.end()) bodies.push_back(id);
    return true;
  }

  std::vector<BodyId> sorted() {
    // Box2D reports in the order of its internal tree, which depends on how bodies moved before;
    // sorting by index gives callers a steady order.
    std::sort(bodies.begin(), bodies.end(), [](BodyId a, BodyId b) { return a.index < b.index; });
    // Moves the list out, so a collector serves for one query.
    return std::move(bodies);
  }
};

}  // namespace

std::vector<BodyId> PhysicsWorld::queryBox(Vec2 lower, Vec2 upper) const {
  if (!isFinite(lower) || !isFinite(upper)) return {};
  b2AABB box;
  // The corners may come in either order: (50, 10) and (20, 40) give the box from (20, 10) to (50,
  // 40).
  box.lowerBound = toMetres({std::min(lower.x, upper.x), std::min(lower.y, upper.y)});
  box.upperBound = toMetres({std::max(lower.x, upper.x), std::max(lower.y, upper.y)});
  BodyCollector collector;
  world_->QueryAABB(&collector, box);
  return collector.sorted();
}

std::vector<BodyId> PhysicsWorld::queryPoint(Vec2 point) const {
  if (!isFinite(point)) return {};
  b2Vec2 p = toMetres(point);
  b2AABB box;
  // A small margin gives the search box some size around the point; the exact test in the
  // collector then decides, so the margin adds no bodies to the result.
  box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
  BodyCollector collector;
  collector.point = &p;
  world_->QueryAABB(&collector, box);
  return collector.sorted();
}

}  // namespace platform
