// Box2D forbids changing the world while it steps, and body removal or deactivation call
// back into the contact listener; every such call runs inside a busy scope, changes asked
// for meanwhile wait in a queue, and the outermost scope applies them in call order.
#include "platform/physics/physics.h"

#include <algorithm>
#include <string>

#include "platform/liquid/fluid.h"
#include "platform/physics/internal/physics_body.h"
#include "platform/physics/internal/physics_shapes.h"
#include "platform/runtime/console.h"

namespace platform {

// Runs the Box2D world and ties its bodies to display objects through ids. Each record is owned by
// a store indexed by slot, while a registry holds the raw pointer that an id resolves to; the id
// is also packed into the Box2D body, so contacts and moved bodies lead back to their record.
// `createBody` registers the record first and builds the Box2D body at once or later, so a valid
// id may have a null `body` for a while. `step` advances Box2D, lets queued changes run, steps the
// particle systems, reports poses and finally emits `settled`.
std::string_view contactPhaseName(ContactPhase phase) {
  switch (phase) {
    case ContactPhase::began:
      return "began";
    case ContactPhase::ended:
      return "ended";
    case ContactPhase::none:
      break;
  }
  return "";
}

// Called synchronously by Box2D from inside `Step`, and also from `DestroyBody`, during which the
// world is not locked; that second case is why `busy_` exists beside `IsLocked()`.
struct PhysicsWorld::ContactRelay : b2ContactListener {
  explicit ContactRelay(PhysicsWorld& world) : world(world) {}

  // Side 1 is Box2D's fixture A and side 2 its fixture B, so a listener looking for one body has
  // to check both sides.
  ContactEvent eventOf(b2Contact* contact) const {
    ContactEvent event;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    event.body1 = bodyIdOf(a->GetBody());
    event.body2 = bodyIdOf(b->GetBody());
    event.object1 = world.objectOf(event.body1);
    event.object2 = world.objectOf(event.body2);
    event.element1 = static_cast<int>(a->GetUserData().pointer);
    event.element2 = static_cast<int>(b->GetUserData().pointer);
    return event;
  }

  void BeginContact(b2Contact* contact) override {
    ContactEvent event = eventOf(contact);
    event.phase = ContactPhase::began;
    world.collision.emit(event);
  }
  void EndContact(b2Contact* contact) override {
    ContactEvent event = eventOf(contact);
    event.phase = ContactPhase::ended;
    world.collision.emit(event);
  }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    // Box2D calls this for each touching solid contact in each step, so the event is not even
    // built when nobody listens.
    if (world.preCollision.empty()) return;
    world.preCollision.emit(eventOf(contact));
  }
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    if (world.postCollision.empty()) return;
    ContactEvent event = eventOf(contact);
    for (int i = 0; i < impulse->count; ++i) {
      // Keeps the contact point with the strongest normal impulse, and the tangent impulse of that
      // same point rather than the largest tangent. Normals 2 and 5 with tangents 3 and 1 report 5
      // and 1.
      if (impulse->normalImpulses[i] > event.normalImpulse) {
        event.normalImpulse = impulse->normalImpulses[i];
        event.tangentImpulse = impulse->tangentImpulses[i];
      }
    }
    world.postCollision.emit(event);
  }

  PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 10.0f))), relay_(std::make_unique<ContactRelay>(*this)) {
  world_->SetContactListener(relay_.get());
  // The default definition gives a static body at the origin, without fixtures or a packed id;
  // being static, it is passed over when `step` reports poses.
  b2BodyDef groundDef;
  ground_ = world_->CreateBody(&groundDef);
}

PhysicsWorld::~PhysicsWorld() {
  // `unlinkObject` must leave `objectBodies_` alone, since this loop is iterating over it.
  for (const auto& [index, body] : objectBodies_) {
    if (const PhysicsBody* record = resolve(body)) unlinkObject(record->object);
  }
  // The systems were built on a reference to `*world_`, so they go while it still exists.
  systemStore_.clear();
  world_->SetContactListener(nullptr);  // no events while the world is torn down
}

void PhysicsWorld::start(bool sleepingAllowed) {
  running_ = true;
  setSleepingAllowed(sleepingAllowed);
}
// Only the flag changes: a pause asked for in a contact callback lets the current step finish,
// poses included, and takes hold at the next `step`.
void PhysicsWorld::pause() { running_ = false; }
void PhysicsWorld::stop() { running_ = false; }

void PhysicsWorld::setSleepingAllowed(bool allowed) {
  // The usual pattern for a change: when busy, queue a call to this same method with its arguments
  // copied, and return. On replay the world is idle, so the call passes this line and does the
  // work.
  if (deferIfBusy([=, this] { setSleepingAllowed(allowed); })) return;
  world_->SetAllowSleeping(allowed);
}

void PhysicsWorld::setGravity(Vec2 g) {
  // A gravity with a NaN or infinite component leaves the old one in place. The vector stays in
  // metres per second squared, without the points conversion used for positions.
  if (!isFinite(g)) return;
  g = bounded(g, kMaxPoints);
  world_->SetGravity({g.x, g.y});  // allowed during a step: it only affects the next one
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::step() {
  // A nested call returns before `settled`, so listeners do not hear it twice for one frame.
  if (busy_ > 0 || world_->IsLocked()) return;  // not from inside a step
  if (!running_) {
    settled.emit({});
    return;
  }
  {
    // The inner block matters: its end applies the queued changes, so the particle systems and
    // poses below already see them.
    BusyScope busy(*this);
    world_->Step(kTimeStep, kVelocityIterations, kPositionIterations);
  }
  for (auto& system : systemStore_) {
    if (system) system->step(kTimeStep);
  }
  if (poseSink_) {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
      // Sleeping bodies have not moved, so their display objects keep the last pose reported.
      if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
      const PhysicsBody* record = resolve(bodyIdOf(b));
      if (!record || record->object.isNull()) continue;
      poseSink_(record->object, {toPoints(b->GetPosition()), toDegrees(b->GetAngle())});
    }
  }
  settled.emit({});
}

// True means the change was queued and the caller must not carry it out as well; false means
// nothing was stored and the caller does it now.
bool PhysicsWorld::deferIfBusy(std::function<void()> change) {
  if (busy_ == 0 && !world_->IsLocked()) return false;
  pending_.push_back(std::move(change));
  return true;
}

void PhysicsWorld::applyPending() {
  if (flushing_) return;  // changes asked for by these changes join the end of the queue
  flushing_ = true;
  // A change may append to `pending_` and reallocate it, so the loop goes by index, reads the size
  // afresh each time and moves the function out before running it. If the first of two changes
  // queues another, that one runs third.
  for (size_t i = 0; i < pending_.size(); ++i) {
    auto change = std::move(pending_[i]);
    change();
  }
  pending_.clear();
  flushing_ = false;
}

// ---- bodies

BodyId PhysicsWorld::bodyIdOf(const b2Body* body) {
  return unpackHandle<PhysicsBody>(const_cast<b2Body*>(body)->GetUserData().pointer);  // a read only
}

PhysicsBody* PhysicsWorld::resolve(BodyId id) const { return bodies_.resolve(id); }

bool PhysicsWorld::bodyExists(BodyId id) const { return resolve(id) != nullptr; }

namespace {

b2BodyType box2dType(BodyType type) {
  switch (type) {
    case BodyType::staticBody:
      return b2_staticBody;
    case BodyType::kinematicBody:
      return b2_kinematicBody;
    case BodyType::dynamicBody:
      break;
  }
  return b2_dynamicBody;
}

// NaN and both infinities become 0, as do negative values: -0.5 gives 0, 0.3 stays 0.3.
float nonNegative(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }

// `CreateFixture` clones the shape, so callers may pass one from their own stack.
void addFixture(b2Body* body, const b2Shape& shape, const FixtureElement& element, int position) {
  b2FixtureDef def;
  def.shape = &shape;
  def.density = nonNegative(element.density);
  def.friction = nonNegative(element.friction);
  def.restitution = nonNegative(element.bounce);
  def.isSensor = element.sensor;
  def.filter.categoryBits = element.filter.category;
  def.filter.maskBits = element.filter.mask;
  def.filter.groupIndex = element.filter.group;
  def.userData.pointer = static_cast<uintptr_t>(position);
  body->CreateFixture(&def);
}

void addElement(b2Body* body, const FixtureElement& element, int position) {
  const std::string where = "element " + std::to_string(position);
  // Box2D asserts nothing in release builds: an infinite point becomes NaN mass and position.
  for (const float value : element.points) {
    if (!std::isfinite(value)) {
      console("Physics: skipped a shape with a point that is not a number (" + where + ")");
      return;
    }
  }
  switch (element.kind) {
    case ShapeKind::polygon: {
      std::vector<ConvexPiece> pieces = convexPieces(element.points);
      if (pieces.empty()) console("Physics: skipped a degenerate polygon (" + where + ")");
      // Contacts are per fixture, so a body touching two pieces of one polygon gives two "began"
      // events with the same element position.
      for (const ConvexPiece& piece : pieces) {
        b2PolygonShape shape;
        shape.Set(piece.vertices, piece.count);
        addFixture(body, shape, element, position);
      }
      return;
    }
    case ShapeKind::circle: {
      b2CircleShape shape;
      shape.m_radius = element.radius / kPointsPerMetre;
      shape.m_p = toMetres(element.center);
      // Written as a negated comparison so that a NaN radius is refused along with zero and
      // negative ones.
      if (!(shape.m_radius > 0.0f) || !std::isfinite(shape.m_radius) || !shape.m_p.IsValid()) {
        console("Physics: skipped a circle without a radius (" + where + ")");
        return;
      }
      addFixture(body, shape, element, position);
      return;
    }
    case ShapeKind::segment: {
      if (element.points.size() < 4) {
        console("Physics: skipped a segment without two ends (" + where + ")");
        return;
      }
      b2Vec2 a = toMetres({element.points[0], element.points[1]});
      b2Vec2 b = toMetres({element.points[2], element.points[3]});
      // Ends closer than Box2D's linear slop count as one point; squared lengths are compared to
      // spare the root.
      if (!a.IsValid() || !b.IsValid() || b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) {
        console("Physics: skipped a segment without length (" + where + ")");
        return;
      }
      b2EdgeShape shape;
      shape.SetTwoSided(a, b);
      addFixture(body, shape, element, position);
      return;
    }
  }
}

}  // namespace

BodyId PhysicsWorld::createBody(const BodyDef& def, std::span<const FixtureElement> elements) {
  auto record = std::make_unique<PhysicsBody>();
  record->object = def.object;
  record->elementCount = static_cast<int>(elements.size());
  // `all_of` is true for an empty list, so a body without elements is explicitly kept from
  // counting as a sensor.
  record->sensor = !elements.empty() &&
                   std::all_of(elements.begin(), elements.end(), [](const FixtureElement& e) { return e.sensor; });
  BodyId id = bodies_.add(record.get());
  record->id = id;
  if (!def.object.isNull()) {
    // A second body for the same object takes over this entry; the older body lives on, but
    // `bodyOf` no longer finds it.
    objectBodies_[def.object.index] = id;
    linkObject(def.object);
  }
  // The slot index is also the store index: slot 4 with a store of 3 grows it to 5. Growing moves
  // only the owning pointers, so the registry's raw ones stay valid.
  if (bodyStore_.size() <= id.index) bodyStore_.resize(id.index + 1);
  bodyStore_[id.index] = std::move(record);

  // May run after the caller has returned, so the elements behind the span are copied and the
  // record is looked up again by id.
  auto build = [this, id, def, list = std::vector<FixtureElement>(elements.begin(), elements.end())] {
    PhysicsBody* body = resolve(id);
    if (!body) return;
    b2BodyDef bodyDef;
    bodyDef.type = box2dType(def.type);
    bodyDef.position = isFinite(def.position) ? toMetres(bounded(def.position, kMaxPoints)) : b2Vec2_zero;
    bodyDef.angle = toRadians(finiteOr(def.rotation, 0.0f));
    // Generation goes in the high 32 bits and index in the low ones: index 5, generation 3 is
    // stored as 0x300000005.
    bodyDef.userData.pointer = packHandle(id);
    body->body = world_->CreateBody(&bodyDef);
    for (size_t i = 0; i < list.size(); ++i) addElement(body->body, list[i], static_cast<int>(i + 1));
  };
  if (!deferIfBusy(build)) build();
  return id;
}

void PhysicsWorld::removeBody(BodyId id) {
  // Tested again on replay, so a body whose removal was queued twice is removed once and the
  // second call does nothing.
  if (!resolve(id)) return;
  if (deferIfBusy([=, this] { removeBody(id); })) return;
  PhysicsBody* body = resolve(id);
  if (body->body) {
    BusyScope busy(*this);
    // Box2D destroys attached joints along with the body, so their records must be dealt with
    // while the joint pointers are still valid.
    forgetJointsOf(body->body);
    // The record is still registered here, which lets the "ended" events name the body and its
    // object.
    world_->DestroyBody(body->body);  // ends its contacts, which report "ended" first
    body->body = nullptr;
  }
  auto mapped = objectBodies_.find(body->object.index);
  // The entry may belong to a newer body of the same object; then both it and the object's link
  // are left alone.
  if (mapped != objectBodies_.end() && mapped->second == id) {
    objectBodies_.erase(mapped);
    unlinkObject(body->object);
  }
  // The registry lets go of its raw pointer before the store frees the record; `body` dangles
  // after the reset.
  bodies_.remove(id);
  bodyStore_[id.index].reset();
}

BodyId PhysicsWorld::bodyOf(ObjectHandle object) const {
  auto mapped = objectBodies_.find(object.index);
  if (mapped == objectBodies_.end()) return {};
  const PhysicsBody* body = resolve(mapped->second);
  // The map is keyed by slot only, so the whole handle is compared; otherwise a new object in a
  // reused slot would be given its predecessor's body.
  return body && body->object == object ? mapped->second : BodyId{};
}

ObjectHandle PhysicsWorld::objectOf(BodyId id) const {
  const PhysicsBody* body = resolve(id);
  return body ? body->object : ObjectHandle{};
}

// Counts the elements passed to `createBody`, not fixtures: one polygon split into three pieces
// counts 1, and a skipped shape still counts.
int PhysicsWorld::elementCount(BodyId id) const {
  const PhysicsBody* body = resolve(id);
  return body ? body->elementCount : 0;
}

// ---- particle systems

ParticleSystemId PhysicsWorld::createParticleSystem(const ParticleSystemSettings& settings) {
  // Ownership is split as for bodies, but creation is immediate and never queued.
  auto system = std::make_unique<ParticleSystem>(*world_, settings);
  ParticleSystemId id = systems_.add(system.get());
  if (systemStore_.size() <= id.index) systemStore_.resize(id.index + 1);
  systemStore_[id.index] = std::move(system);
  return id;
}

void PhysicsWorld::removeParticleSystem(ParticleSystemId id) {
  if (!systems_.resolve(id)) return;
  systems_.remove(id);
  systemStore_[id.index].reset();
}

ParticleSystem* PhysicsWorld::particleSystem(ParticleSystemId id) const { return systems_.resolve(id); }

// Gives borrowed pointers in slot order; each is valid only until its system is removed.
std::vector<ParticleSystem*> PhysicsWorld::particleSystems() const {
  std::vector<ParticleSystem*> systems;
  for (const auto& system : systemStore_) {
    if (system) systems.push_back(system.get());
  }
  return systems;
}

}  // namespace platform
