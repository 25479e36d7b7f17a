// Joint kinds onto Box2D 2.4. Each description is cleaned of what Box2D asserts on (equal
// bodies, reversed limits, a zero axis, a non-positive pulley ratio, negative forces) before
// Box2D sees it; frequency and damping ratio become stiffness and damping from the masses.
#include <algorithm>
#include <cfloat>

#include "platform/physics/internal/physics_body.h"
#include "platform/physics/physics.h"

namespace platform {

std::string_view jointKindName(JointKind kind) {
  switch (kind) {
    case JointKind::distance:
      return "distance";
    case JointKind::revolute:
      return "revolute";
    case JointKind::prismatic:
      return "prismatic";
    case JointKind::pulley:
      return "pulley";
    case JointKind::wheel:
      return "wheel";
    case JointKind::weld:
      return "weld";
    case JointKind::friction:
      return "friction";
    case JointKind::touch:
      return "touch";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

namespace {

// Finiteness is tested first because std::clamp would pass a NaN through. So NaN and infinity give
// 0, -5 gives 0, and anything above kMaxSI gives kMaxSI.
float positive(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, kMaxSI) : 0.0f; }

// Normalize returns the length the vector had before scaling, so a vector too short to have a
// direction is caught here: (0, 3) gives (0, 1), while (0, 0) gives (1, 0).
b2Vec2 unitAxis(Vec2 axis) {
  b2Vec2 a(finiteOr(axis.x, 0), finiteOr(axis.y, 0));
  return a.Normalize() > b2_epsilon ? a : b2Vec2(1.0f, 0.0f);
}

b2Vec2 metres(Vec2 p) { return isFinite(p) ? toMetres(bounded(p, kMaxPoints)) : b2Vec2_zero; }

// Both limits are made finite before they are compared, since a comparison with NaN is false and
// would skip the swap. Limits of 30 and -10 come out as -10 and 30.
void ordered(float& lower, float& upper) {
  lower = finiteOr(lower, 0);
  upper = finiteOr(upper, 0);
  if (lower > upper) std::swap(lower, upper);
}

// Visitor for std::visit with one overload per alternative of JointDef; a new alternative does not
// compile until it has one here. The overloads convert points to metres and degrees to radians.
// Both bodies must exist, and the world must not be in a step, because Box2D does not create
// joints while it is locked.
struct Builder {
  b2World& world;
  b2Body* ground;
  b2Body* a;
  b2Body* b;

  // Box2D copies what it needs from the definition, so a local one is enough. The overloads leave
  // collideConnected at its default of false, so two joined bodies do not collide with each other.
  b2Joint* make(b2JointDef& def) { return world.CreateJoint(&def); }

  b2Joint* operator()(const DistanceJointDef& d) {
    b2DistanceJointDef def;
    // Initialize takes the present distance between the anchors as the length, and as both the
    // minimum and the maximum, which makes the joint rigid.
    def.Initialize(a, b, metres(d.anchorA), metres(d.anchorB));
    if (d.frequency > 0) {
      // Uses the reduced mass of the pair: two bodies of 1 kg count as 0.5 kg, so 1 Hz gives a
      // stiffness of about 0.5 * 6.28 * 6.28 = 19.7. The joint stores this result and not the
      // frequency, so a later change of mass does not adjust it.
      b2LinearStiffness(def.stiffness, def.damping, d.frequency, positive(d.dampingRatio), a, b);
      // The spring only acts when the minimum is below the maximum, so the equal limits set by
      // Initialize are opened.
      def.minLength = 0;
      def.maxLength = FLT_MAX;
    }
    return make(def);
  }
  b2Joint* operator()(const RevoluteJointDef& d) {
    b2RevoluteJointDef def;
    def.Initialize(a, b, metres(d.anchor));
    def.enableMotor = d.enableMotor;
    def.motorSpeed = toRadians(finiteOr(d.motorSpeed, 0));
    def.maxMotorTorque = positive(d.maxMotorTorque);
    def.enableLimit = d.enableLimit;
    // Angles count from the bodies' relative rotation at the moment the joint is built, so 0 is
    // that pose and not a world direction.
    float lower = d.lowerAngle, upper = d.upperAngle;
    ordered(lower, upper);
    def.lowerAngle = toRadians(lower);
    def.upperAngle = toRadians(upper);
    return make(def);
  }
  b2Joint* operator()(const PrismaticJointDef& d) {
    b2PrismaticJointDef def;
    def.Initialize(a, b, metres(d.anchor), unitAxis(d.axis));
    def.enableMotor = d.enableMotor;
    // Linear speeds are divided by the scale: 60 points per second become 2 metres per second.
    def.motorSpeed = finiteOr(d.motorSpeed, 0) / kPointsPerMetre;
    def.maxMotorForce = positive(d.maxMotorForce);
    def.enableLimit = d.enableLimit;
    float lower = d.lowerTranslation, upper = d.upperTranslation;
    ordered(lower, upper);
    def.lowerTranslation = lower / kPointsPerMetre;
    def.upperTranslation = upper / kPointsPerMetre;
    return make(def);
  }
  b2Joint* operator()(const PulleyJointDef& d) {
    b2PulleyJointDef def;
    float ratio = std::isfinite(d.ratio) && d.ratio > b2_epsilon ? d.ratio : 1.0f;
    // Initialize also measures both rope lengths from the anchors given here, and these fix the
    // total that the pulley keeps.
    def.Initialize(a, b, metres(d.groundAnchorA), metres(d.groundAnchorB), metres(d.anchorA), metres(d.anchorB), ratio);
    return make(def);
  }
  b2Joint* operator()(const WheelJointDef& d) {
    b2WheelJointDef def;
    def.Initialize(a, b, metres(d.anchor), unitAxis(d.axis));
    def.enableMotor = d.enableMotor;
    def.motorSpeed = toRadians(finiteOr(d.motorSpeed, 0));
    def.maxMotorTorque = positive(d.maxMotorTorque);
    if (d.frequency > 0) {
      b2LinearStiffness(def.stiffness, def.damping, d.frequency, positive(d.dampingRatio), a, b);
    }
    return make(def);
  }
  b2Joint* operator()(const WeldJointDef& d) {
    b2WeldJointDef def;
    def.Initialize(a, b, metres(d.anchor));
    return make(def);
  }
  b2Joint* operator()(const FrictionJointDef& d) {
    b2FrictionJointDef def;
    def.Initialize(a, b, metres(d.anchor));
    def.maxForce = positive(d.maxForce);
    def.maxTorque = positive(d.maxTorque);
    return make(def);
  }
  // The ground body stands in for body A. Box2D takes the initial target as the grabbed point on
  // the body, so it decides where later pulls act. The ground has no mass, so the stiffness
  // follows from the mass of b alone. A maxForce of 0, the default, gives no pull.
  b2Joint* operator()(const TouchJointDef& d) {
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = b;
    def.target = metres(d.target);
    def.maxForce = positive(d.maxForce);
    b2LinearStiffness(def.stiffness, def.damping, positive(d.frequency), positive(d.dampingRatio), ground, b);
    return make(def);
  }
};

// Relies on JointKind listing the kinds in the same order as the alternatives of JointDef:
// PulleyJointDef has index 3, and so does JointKind::pulley. Change both together.
JointKind kindOf(const JointDef& def) { return static_cast<JointKind>(def.index()); }

BodyId firstBody(const JointDef& def) {
  return std::visit(
      [](const auto& d) {
        // A touch definition has no bodyA; the discarded branch is not compiled for it, and it
        // yields an empty id.
        if constexpr (requires { d.bodyA; })
          return d.bodyA;
        else
          return BodyId{};
      },
      def);
}

BodyId secondBody(const JointDef& def) {
  return std::visit(
      [](const auto& d) {
        if constexpr (requires { d.bodyB; })
          return d.bodyB;
        else
          return d.body;
      },
      def);
}

}  // namespace

PhysicsJoint* PhysicsWorld::resolve(JointId id) const { return joints_.resolve(id); }

bool PhysicsWorld::jointExists(JointId id) const { return resolve(id) != nullptr; }

// Hands out the id at once, even when the Box2D joint has to wait until the world is no longer
// busy. Until then the record's joint pointer is null, which is why the methods below test it as
// well as the id.
JointId PhysicsWorld::createJoint(const JointDef& def) {
  const bool touch = std::holds_alternative<TouchJointDef>(def);
  const BodyId idA = firstBody(def), idB = secondBody(def);
  // An empty id is returned when a needed body is unknown or when both are the same; a touch joint
  // needs only its one body.
  if (!resolve(idB) || (!touch && (!resolve(idA) || idA == idB))) return {};

  auto record = std::make_unique<PhysicsJoint>();
  record->kind = kindOf(def);
  record->bodyA = idA;
  record->bodyB = idB;
  // The handle table gets a plain pointer, while jointStore_ owns the record in the slot of the
  // same index. Growing the store moves the owning pointers but not the records, so the table's
  // pointers stay valid.
  JointId id = joints_.add(record.get());
  record->id = id;
  if (jointStore_.size() <= id.index) jointStore_.resize(id.index + 1);
  jointStore_[id.index] = std::move(record);

  // Captures ids and a copy of the definition instead of pointers, because bodies or the joint
  // itself may be gone by the time this runs.
  auto build = [this, id, def, touch, idA, idB] {
    PhysicsJoint* joint = resolve(id);
    if (!joint) return;
    PhysicsBody* a = touch ? nullptr : resolve(idA);
    PhysicsBody* b = resolve(idB);
    if (!b || !b->body || (!touch && (!a || !a->body))) {  // a body went before the joint was made
      releaseJoint(joint);
      return;
    }
    Builder builder{*world_, ground_, touch ? ground_ : a->body, b->body};
    joint->joint = std::visit(builder, def);
    // Lets forgetJointsOf find the record again from a Box2D joint.
    joint->joint->GetUserData().pointer = packHandle(id);
  };
  if (!deferIfBusy(build)) build();
  return id;
}

// Drops the handle and frees the record, so the pointer passed in dangles afterwards. The Box2D
// joint is not touched; a caller that wants it destroyed must do so first.
void PhysicsWorld::releaseJoint(PhysicsJoint* joint) {
  JointId id = joint->id;
  joints_.remove(id);
  jointStore_[id.index].reset();
}

// Frees the records only. b2World::DestroyBody destroys the attached joints itself, so this must
// run before it, while the joint list can still be walked.
void PhysicsWorld::forgetJointsOf(b2Body* body) {
  for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
    if (PhysicsJoint* joint = resolve(unpackHandle<PhysicsJoint>(edge->joint->GetUserData().pointer))) {
      releaseJoint(joint);
    }
  }
}

void PhysicsWorld::removeJoint(JointId id) {
  if (!resolve(id)) return;
  if (deferIfBusy([=, this] { removeJoint(id); })) return;
  // Looked up afresh, and a deferred call starts again from the id, so a joint that has gone in
  // the meantime is simply skipped.
  PhysicsJoint* joint = resolve(id);
  // Null while the joint still waits to be built; the waiting build then finds no record and
  // stops.
  if (joint->joint) world_->DestroyJoint(joint->joint);
  releaseJoint(joint);
}

// An unknown id gives the default values, and a joint not yet built gives only its kind and
// bodies. Otherwise the values are read from Box2D and converted back, the reverse of Builder.
JointInfo PhysicsWorld::jointInfo(JointId id) const {
  JointInfo info;
  const PhysicsJoint* record = resolve(id);
  if (!record) return info;
  info.kind = record->kind;
  info.bodyA = record->bodyA;
  info.bodyB = record->bodyB;
  b2Joint* j = record->joint;
  if (!j) return info;
  info.anchorA = toPoints(j->GetAnchorA());
  info.anchorB = toPoints(j->GetAnchorB());
  // The casts hold because the kind comes from the same definition that chose the Builder
  // overload.
  switch (record->kind) {
    case JointKind::distance: {
      auto* d = static_cast<b2DistanceJoint*>(j);
      info.stiffness = d->GetStiffness();
      info.damping = d->GetDamping();
      break;
    }
    case JointKind::revolute: {
      auto* r = static_cast<b2RevoluteJoint*>(j);
      info.motorEnabled = r->IsMotorEnabled();
      info.motorSpeed = toDegrees(r->GetMotorSpeed());
      info.maxTorque = r->GetMaxMotorTorque();
      info.limitEnabled = r->IsLimitEnabled();
      info.lower = toDegrees(r->GetLowerLimit());
      info.upper = toDegrees(r->GetUpperLimit());
      break;
    }
    case JointKind::prismatic: {
      auto* p = static_cast<b2PrismaticJoint*>(j);
      info.motorEnabled = p->IsMotorEnabled();
      info.motorSpeed = p->GetMotorSpeed() * kPointsPerMetre;
      info.maxForce = p->GetMaxMotorForce();
      info.limitEnabled = p->IsLimitEnabled();
      info.lower = p->GetLowerLimit() * kPointsPerMetre;
      info.upper = p->GetUpperLimit() * kPointsPerMetre;
      break;
    }
    case JointKind::pulley: {
      auto* p = static_cast<b2PulleyJoint*>(j);
      info.ratio = p->GetRatio();
      break;
    }
    case JointKind::wheel: {
      auto* w = static_cast<b2WheelJoint*>(j);
      info.motorEnabled = w->IsMotorEnabled();
      info.motorSpeed = toDegrees(w->GetMotorSpeed());
      info.maxTorque = w->GetMaxMotorTorque();
      info.stiffness = w->GetStiffness();
      info.damping = w->GetDamping();
      break;
    }
    case JointKind::weld:
      break;
    case JointKind::friction: {
      auto* f = static_cast<b2FrictionJoint*>(j);
      info.maxForce = f->GetMaxForce();
      info.maxTorque = f->GetMaxTorque();
      break;
    }
    case JointKind::touch: {
      auto* m = static_cast<b2MouseJoint*>(j);
      info.bodyA = {};
      info.maxForce = m->GetMaxForce();
      info.stiffness = m->GetStiffness();
      info.damping = m->GetDamping();
      info.target = toPoints(m->GetTarget());
      break;
    }
  }
  return info;
}

void PhysicsWorld::setTouchTarget(JointId id, Vec2 target) {
  // Checked here because metres would turn a bad target into the world origin and pull the body
  // there.
  if (!isFinite(target)) return;
  if (deferIfBusy([=, this] { setTouchTarget(id, target); })) return;
  const PhysicsJoint* record = resolve(id);
  if (record && record->joint && record->kind == JointKind::touch) {
    static_cast<b2MouseJoint*>(record->joint)->SetTarget(metres(target));  // wakes the body
  }
}

void PhysicsWorld::setMotorSpeed(JointId id, float speed) {
  if (!std::isfinite(speed)) return;
  if (deferIfBusy([=, this] { setMotorSpeed(id, speed); })) return;
  const PhysicsJoint* record = resolve(id);
  if (!record || !record->joint) return;
  // The unit of speed depends on the kind: 180 means about 3.14 radians per second for a hinge or
  // wheel, but 6 metres per second for a slider. Kinds without a motor ignore the call.
  switch (record->kind) {
    case JointKind::revolute:
      static_cast<b2RevoluteJoint*>(record->joint)->SetMotorSpeed(toRadians(speed));
      break;
    case JointKind::prismatic:
      static_cast<b2PrismaticJoint*>(record->joint)->SetMotorSpeed(speed / kPointsPerMetre);
      break;
    case JointKind::wheel:
      static_cast<b2WheelJoint*>(record->joint)->SetMotorSpeed(toRadians(speed));
      break;
    default:
      break;
  }
}

// Switches the motor alone; its speed and its maximum force or torque stay as they were set.
void PhysicsWorld::setMotorEnabled(JointId id, bool enabled) {
  if (deferIfBusy([=, this] { setMotorEnabled(id, enabled); })) return;
  const PhysicsJoint* record = resolve(id);
  if (!record || !record->joint) return;
  switch (record->kind) {
    case JointKind::revolute:
      static_cast<b2RevoluteJoint*>(record->joint)->EnableMotor(enabled);
      break;
    case JointKind::prismatic:
      static_cast<b2PrismaticJoint*>(record->joint)->EnableMotor(enabled);
      break;
    case JointKind::wheel:
      static_cast<b2WheelJoint*>(record->joint)->EnableMotor(enabled);
      break;
    default:
      break;
  }
}

// In degrees, relative to the pose in which the joint was built. An unknown, unbuilt or other kind
// of joint also gives 0, so 0 alone does not prove that the hinge is at rest.
float PhysicsWorld::jointAngle(JointId id) const {
  const PhysicsJoint* record = resolve(id);
  if (!record || !record->joint || record->kind != JointKind::revolute) return 0;
  return toDegrees(static_cast<b2RevoluteJoint*>(record->joint)->GetJointAngle());
}

// Distance along the joint's axis since it was built, in points: 1.5 metres read as 45.
float PhysicsWorld::jointTranslation(JointId id) const {
  const PhysicsJoint* record = resolve(id);
  if (!record || !record->joint) return 0;
  if (record->kind == JointKind::prismatic) {
    return static_cast<b2PrismaticJoint*>(record->joint)->GetJointTranslation() * kPointsPerMetre;
  }
  if (record->kind == JointKind::wheel) {
    return static_cast<b2WheelJoint*>(record->joint)->GetJointTranslation() * kPointsPerMetre;
  }
  return 0;
}

}  // namespace platform
