// physics: the rigid-body world on Box2D, in content points and degrees.
// One `step()` per frame advances 1/60 s with 8 velocity and 3 position iterations while the
// world runs, then steps its particle systems and reports every moved body to the pose sink.
// Bodies are built from an ordered list of fixture elements; contact events name each side's
// element by its 1-based position in that list. Every call is safe at any time, contact
// callbacks included: whatever Box2D refuses while it steps is queued and applied, in call
// order, right after the step; getters meanwhile still answer with the values before it.
// Stale body and joint ids are ignored. No call can reach a Box2D assertion.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_types.h"
#include "platform/runtime/signal.h"

class b2World;
class b2Body;
class b2Joint;

namespace platform {

class ParticleSystem;
struct ParticleSystemSettings;
using ParticleSystemId = Handle<ParticleSystem>;

struct StepEvent {};

struct BodyPose {
  Vec2 position;       // points
  float rotation = 0;  // degrees clockwise
};

class PhysicsWorld {
 public:
  static constexpr float kTimeStep = 1.0f / 60.0f;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Running state: a new world is stopped. `pause` keeps everything; `stop` too, and is the
  // state a world is left in between levels.
  void start(bool sleepingAllowed = true);
  void pause();
  void stop();
  bool isRunning() const { return running_; }
  void setSleepingAllowed(bool allowed);

  void setGravity(Vec2 metresPerSecondSquared);
  Vec2 gravity() const;

  // One fixed step when running; nothing but `settled` otherwise. The runtime calls it once
  // a frame.
  void step();

  // Called after each step for every awake non-static body, with its new pose.
  using PoseSink = std::function<void(ObjectHandle, const BodyPose&)>;
  void setPoseSink(PoseSink sink) { poseSink_ = std::move(sink); }

  // Bodies. A degenerate polygon is skipped with one console line; its position still counts.
  // A body made for a live display object is bound to it: setting the object's x, y or
  // rotation moves the body, removing the object removes the body and its joints.
  BodyId createBody(const BodyDef& def, std::span<const FixtureElement> elements);
  void removeBody(BodyId body);
  bool bodyExists(BodyId body) const;
  BodyId bodyOf(ObjectHandle object) const;
  ObjectHandle objectOf(BodyId body) const;
  int elementCount(BodyId body) const;

  BodyPose pose(BodyId body) const;
  void setPose(BodyId body, const BodyPose& pose);
  BodyType bodyType(BodyId body) const;

  void setSensor(BodyId body, bool sensor);  // every element of the body
  bool isSensor(BodyId body) const;
  void setActive(BodyId body, bool active);
  bool isActive(BodyId body) const;
  void setAwake(BodyId body, bool awake);
  bool isAwake(BodyId body) const;
  void setSleepingAllowed(BodyId body, bool allowed);
  void setGravityScale(BodyId body, float scale);
  float gravityScale(BodyId body) const;
  void setLinearVelocity(BodyId body, Vec2 pointsPerSecond);
  Vec2 linearVelocity(BodyId body) const;
  void setAngularVelocity(BodyId body, float degreesPerSecond);
  float angularVelocity(BodyId body) const;
  void setLinearDamping(BodyId body, float damping);
  float linearDamping(BodyId body) const;
  void setAngularDamping(BodyId body, float damping);
  float angularDamping(BodyId body) const;
  void setFixedRotation(BodyId body, bool fixed);
  bool isFixedRotation(BodyId body) const;
  void setBullet(BodyId body, bool bullet);
  bool isBullet(BodyId body) const;
  float mass(BodyId body) const;  // kg
  // Forces in newtons and impulses in newton-seconds, at a world point (points).
  void applyForce(BodyId body, Vec2 force, Vec2 point);
  void applyLinearImpulse(BodyId body, Vec2 impulse, Vec2 point);
  void applyTorque(BodyId body, float torque);

  // Joints (see physics_joints.h for each kind's meaning). A joint needs two different bodies
  // that exist; otherwise no joint is made and the id is null.
  JointId createJoint(const JointDef& def);
  void removeJoint(JointId joint);
  bool jointExists(JointId joint) const;
  JointInfo jointInfo(JointId joint) const;
  void setTouchTarget(JointId joint, Vec2 target);
  void setMotorSpeed(JointId joint, float speed);
  void setMotorEnabled(JointId joint, bool enabled);
  float jointAngle(JointId joint) const;        // revolute: degrees of B relative to A
  float jointTranslation(JointId joint) const;  // prismatic, wheel: points along the axis

  // Queries, in points: bodies with a fixture whose bounding box overlaps the box, and bodies
  // with a fixture containing the point. Each body once, in a stable order.
  std::vector<BodyId> queryBox(Vec2 lower, Vec2 upper) const;
  std::vector<BodyId> queryPoint(Vec2 point) const;

  // At the end of every step() call, running or paused: bodies and particles are where
  // they will be drawn this frame (the liquid's images follow it from here).
  Signal<StepEvent> settled;

  // Contact events, application-wide. Delivered while the world steps.
  Signal<ContactEvent> collision;
  Signal<ContactEvent> preCollision;
  Signal<ContactEvent> postCollision;

  // Particle fluid systems live in this world and step with it.
  ParticleSystemId createParticleSystem(const ParticleSystemSettings& settings);
  void removeParticleSystem(ParticleSystemId system);
  ParticleSystem* particleSystem(ParticleSystemId system) const;
  std::vector<ParticleSystem*> particleSystems() const;

  static BodyId bodyIdOf(const b2Body* body);

 private:
  // The engine's own view of the world, for the debug overlay and the fluid.
  friend class PhysicsDebugOverlay;
  b2World& box2d() { return *world_; }
  const b2World& box2d() const { return *world_; }

  struct ContactRelay;
  class DisplayLink;
  struct DisplayLinkDeleter {
    void operator()(DisplayLink* link) const;
  };

  PhysicsBody* resolve(BodyId body) const;
  PhysicsJoint* resolve(JointId joint) const;
  bool deferIfBusy(std::function<void()> change);
  void applyPending();
  void forgetJointsOf(b2Body* body);
  void releaseJoint(PhysicsJoint* joint);
  void linkObject(ObjectHandle object);
  void unlinkObject(ObjectHandle object);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRelay> relay_;
  b2Body* ground_ = nullptr;  // the fixed end of touch joints
  SlotRegistry<PhysicsBody> bodies_;
  SlotRegistry<PhysicsJoint> joints_;
  SlotRegistry<ParticleSystem> systems_;
  std::vector<std::unique_ptr<PhysicsBody>> bodyStore_;
  std::vector<std::unique_ptr<PhysicsJoint>> jointStore_;
  std::vector<std::unique_ptr<ParticleSystem>> systemStore_;
  std::vector<std::function<void()>> pending_;
  std::unordered_map<std::uint32_t, BodyId> objectBodies_;  // by display object slot
  int busy_ = 0;  // inside a Box2D call that may call back (step, body removal, deactivation)
  bool flushing_ = false;
  bool running_ = false;
  PoseSink poseSink_;
  std::unique_ptr<DisplayLink, DisplayLinkDeleter> displayLink_;

  friend class BusyScope;
};

}  // namespace platform
