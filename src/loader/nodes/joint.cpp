/*
 * Builds a physics joint between two sprites from its description and takes it apart again.
 * jointWithDictionary finds the sprites, works out world anchors, picks the kind, lets
 * physicsJointDef fill the matching definition and hands that to the world. Once the joint exists,
 * both sprites hold it by shared pointer, while the joint refers back to them by handle. release
 * undoes these links in a fixed order, and the destructor removes a physics joint that is still
 * held.
 */
#include "loader/nodes/joint.h"

#include <optional>
#include <string>

#include "loader/kappel_loader.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_settings.h"
#include "loader/nodes/sprite.h"
#include "platform/physics/physics.h"
#include "platform/runtime/console.h"

namespace {

platform::Vec2 vec(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// What physicsJointDef needs to know of the two sprites. The positions are kept beside the anchors
// because a pulley's ground anchors are measured from the sprite positions.
struct Ends {
  platform::BodyId bodyA, bodyB;
  platform::Vec2 anchorA, anchorB;  // world anchors
  KPPoint positionA, positionB;
};

// The physics joint description of a kind, or nothing for kinds the physics layer lacks.
std::optional<platform::JointDef> physicsJointDef(KPJointType type, const KPDictionary& d, const Ends& e) {
  using namespace platform;
  // Distance and pulley joints use both anchors; the other kinds built here take anchorA as their
  // single point, so AnchorB has no effect on them.
  switch (type) {
    case KPJointType::distance:
      return DistanceJointDef{e.bodyA,
                              e.bodyB,
                              e.anchorA,
                              e.anchorB,
                              static_cast<float>(d.floatForKey("Frequency")),
                              static_cast<float>(d.floatForKey("Damping"))};
    case KPJointType::revolute: {
      RevoluteJointDef def{e.bodyA, e.bodyB, e.anchorA};
      def.enableMotor = d.boolForKey("EnableMotor");
      // A MotorSpeed of 90 is handed over as -90. The prismatic and wheel cases turn the sign too,
      // so a change of convention has to cover all three.
      def.motorSpeed = static_cast<float>(-d.floatForKey("MotorSpeed"));
      def.maxMotorTorque = static_cast<float>(d.floatForKey("MaxTorque"));
      def.enableLimit = d.boolForKey("EnableLimit");
      def.lowerAngle = static_cast<float>(d.floatForKey("LowerAngle"));
      def.upperAngle = static_cast<float>(d.floatForKey("UpperAngle"));
      return def;
    }
    case KPJointType::prismatic: {
      // Passed on as written: neither the sprite's scale nor its rotation is applied to the axis
      // here.
      const KPPoint axis = d.pointForKey("Axis");
      PrismaticJointDef def{e.bodyA, e.bodyB, e.anchorA, vec(axis.x, axis.y)};
      def.enableMotor = d.boolForKey("EnableMotor");
      def.motorSpeed = static_cast<float>(-d.floatForKey("MotorSpeed"));
      def.maxMotorForce = static_cast<float>(d.floatForKey("MaxMotorForce"));
      def.enableLimit = d.boolForKey("EnableLimit");
      // Editor limits of -100 and 60 become -50 and 30.
      def.lowerTranslation = static_cast<float>(d.floatForKey("LowerTranslation") / 2);
      def.upperTranslation = static_cast<float>(d.floatForKey("UpperTranslation") / 2);
      return def;
    }
    case KPJointType::pulley: {
      // With sprite A at (100, 50) and a relative point of (0, -80), the ground anchor is (100,
      // -30). Unlike the body anchors, these offsets are not scaled by the sprite.
      const KPPoint ga = d.pointForKey("GroundAnchorRelativeA"), gb = d.pointForKey("GroundAnchorRelativeB");
      return PulleyJointDef{e.bodyA,
                            e.bodyB,
                            vec(e.positionA.x + ga.x, e.positionA.y + ga.y),
                            vec(e.positionB.x + gb.x, e.positionB.y + gb.y),
                            e.anchorA,
                            e.anchorB,
                            static_cast<float>(d.floatForKey("Ratio"))};
    }
    case KPJointType::wheel: {
      const KPPoint axis = d.pointForKey("Axis");
      WheelJointDef def{e.bodyA, e.bodyB, e.anchorA, vec(axis.x, axis.y)};
      def.enableMotor = d.boolForKey("EnableMotor");
      def.motorSpeed = static_cast<float>(-d.floatForKey("MotorSpeed"));
      def.frequency = static_cast<float>(d.floatForKey("Frequency"));
      def.dampingRatio = static_cast<float>(d.floatForKey("Damping"));
      return def;
    }
    case KPJointType::weld:
      return WeldJointDef{e.bodyA, e.bodyB, e.anchorA};
    case KPJointType::friction:
      return FrictionJointDef{e.bodyA, e.bodyB, e.anchorA, static_cast<float>(d.floatForKey("MaxForce")),
                              static_cast<float>(d.floatForKey("MaxTorque"))};
    // Yields nothing; jointWithDictionary turns gears away with its own message before it asks for
    // a definition.
    case KPJointType::gear:
      break;
  }
  return std::nullopt;
}

// The codes have a gap: 7 names no kind and gives nothing, as do 9 and -1. A new enumerator needs
// its number here too, or its joints are reported as unknown.
std::optional<KPJointType> jointTypeFromNumber(int value) {
  switch (value) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
      return static_cast<KPJointType>(value);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string_view kp_jointTypeName(KPJointType type) {
  switch (type) {
    case KPJointType::distance:
      return "distance";
    case KPJointType::revolute:
      return "revolute";
    case KPJointType::prismatic:
      return "prismatic";
    case KPJointType::pulley:
      return "pulley";
    case KPJointType::gear:
      return "gear";
    case KPJointType::wheel:
      return "wheel";
    case KPJointType::weld:
      return "weld";
    case KPJointType::friction:
      return "friction";
  }
  // Reached only by a value outside the enumerators, which can come from a cast.
  return "distance";
}

// A non-null result is no proof of a working joint. A missing sprite, two equal ends, an unknown
// kind or an absent world still give back an object with its name and tag, so ask hasPhysicsJoint
// before relying on it.
std::shared_ptr<KPJoint> KPJoint::jointWithDictionary(KPDictionary* description, KappelLoader* loader) {
  if (!description) {
    platform::console("ERROR: joint info dictionary is nil");
    return nullptr;
  }
  auto joint = std::make_shared<KPJoint>();
  joint->kpParentLoader = loader;
  joint->kpUniqueName = description->stringForKey("UniqueName");
  joint->kpTag = description->intForKey("Tag");

  KPSprite* a = loader ? loader->spriteWithUniqueName(description->stringForKey("ObjectA")) : nullptr;
  KPSprite* b = loader ? loader->spriteWithUniqueName(description->stringForKey("ObjectB")) : nullptr;
  if (!a || !b) return joint;
  if (a == b) {
    platform::console("ERROR: ObjectA equal ObjectB in joint creation - Box2D will assert.");
    return joint;
  }
  // Set before the kind is checked, so a joint that fails further down still answers kpSpriteA and
  // kpSpriteB although neither sprite lists it.
  joint->spriteA_ = a->handle();
  joint->spriteB_ = b->handle();

  KPPoint anchorA{}, anchorB{};
  if (!description->boolForKey("CenterOfMass")) {
    const KPPoint rawA = description->pointForKey("AnchorA"), rawB = description->pointForKey("AnchorB");
    // An AnchorA x of 10 on a sprite with kpScaleWidth -2 becomes -20; with the sprite at x 100
    // the world anchor lies at 80.
    anchorA = {rawA.x * a->kpScaleWidth, rawA.y * a->kpScaleHeight};
    anchorB = {rawB.x * b->kpScaleWidth, rawB.y * b->kpScaleHeight};
  }
  const KPPoint posA{a->x(), a->y()}, posB{b->x(), b->y()};
  Ends ends{a->body(),
            b->body(),
            vec(posA.x + anchorA.x, posA.y + anchorA.y),
            vec(posB.x + anchorB.x, posB.y + anchorB.y),
            {posA.x, posA.y},
            {posB.x, posB.y}};

  const int typeNumber = description->intForKey("Type");
  const std::optional<KPJointType> type = jointTypeFromNumber(typeNumber);
  if (!type) {
    platform::console("Unknown joint type " + std::to_string(typeNumber) + " in Kappel file.");
    return joint;
  }
  if (*type == KPJointType::gear) {
    platform::console("Gear joints are not supported by the physics layer.");
    return joint;
  }
  platform::PhysicsWorld* world = KPSettings::sharedInstance().physics();
  const auto def = physicsJointDef(*type, *description, ends);
  if (!world || !def) return joint;
  joint->physicsJoint = world->createJoint(*def);
  // Only a joint the world confirms is listed. The lists own the joint and the joint owns neither
  // sprite, so no ownership cycle forms.
  if (joint->hasPhysicsJoint()) {
    joint->kpJointType = *type;  // a joint that made nothing stays the default kind
    a->kpAttachedJoint.push_back(joint);
    b->kpAttachedJoint.push_back(joint);
  }
  return joint;
}

KPSprite* KPJoint::kpSpriteA() const { return platform::resolveAs<KPSprite>(spriteA_); }

KPSprite* KPJoint::kpSpriteB() const { return platform::resolveAs<KPSprite>(spriteB_); }

// Does not touch the sprites' lists: while a list still holds the joint, its shared pointer keeps
// this destructor from running.
KPJoint::~KPJoint() {
  if (platform::PhysicsWorld* world = KPSettings::sharedInstance().physics(); world && !physicsJoint.isNull())
    world->removeJoint(physicsJoint);
}

// Asks the world instead of trusting the id, so a non-null id whose joint is gone counts as no
// joint.
bool KPJoint::hasPhysicsJoint() const {
  platform::PhysicsWorld* world = KPSettings::sharedInstance().physics();
  return world && world->jointExists(physicsJoint);
}

// Must run while a shared_ptr owns the joint, since shared_from_this throws otherwise; that rules
// out calling it from the destructor.
void KPJoint::release() {
  auto keepAlive = shared_from_this();  // the lists below may hold the last references
  if (kpParentLoader) kpParentLoader->forgetJoint(*this);
  // Has to come before the handles are reset below, or the sprites could no longer be found and
  // would keep their entries.
  for (KPSprite* sprite : {kpSpriteA(), kpSpriteB()}) {
    if (!sprite) continue;
    auto& list = sprite->kpAttachedJoint;
    std::erase_if(list, [this](const std::shared_ptr<KPJoint>& j) { return j.get() == this; });
  }
  kpParentLoader = nullptr;
  kpUniqueName.clear();
  kpTag = 0;
  spriteA_ = spriteB_ = {};
  kpJointType = KPJointType::distance;
  if (platform::PhysicsWorld* world = KPSettings::sharedInstance().physics(); world && !physicsJoint.isNull())
    world->removeJoint(physicsJoint);
  // A null id keeps the destructor from removing the same joint a second time.
  physicsJoint = {};
}
