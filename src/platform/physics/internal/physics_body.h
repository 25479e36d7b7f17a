// physics_body: the world's private records behind BodyId and JointId, and unit conversions.
// Box2D bodies and joints carry their id packed in their user data; fixtures carry the
// 1-based position of the element they came from (a split polygon gives several fixtures
// with the same position).
#pragma once
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/physics.h"
#include "platform/physics/physics_joints.h"
#include "platform/physics/physics_types.h"

namespace platform {

struct PhysicsBody {
  b2Body* body = nullptr;  // null until a body asked for during a step is made after it
  BodyId id;
  ObjectHandle object;
  int elementCount = 0;
  bool sensor = false;
};

struct PhysicsJoint {
  b2Joint* joint = nullptr;
  JointId id;
  JointKind kind = JointKind::distance;
  BodyId bodyA, bodyB;
};

inline b2Vec2 toMetres(Vec2 p) { return {p.x / kPointsPerMetre, p.y / kPointsPerMetre}; }
inline Vec2 toPoints(b2Vec2 p) { return {p.x * kPointsPerMetre, p.y * kPointsPerMetre}; }
inline float toRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
inline float toDegrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }
inline bool isFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Box2D asserts once a value overflows; inputs are kept to magnitudes far beyond any level.
inline constexpr float kMaxPoints = 1e6f;  // positions (points) and speeds (points per second)
inline constexpr float kMaxSI = 1e9f;      // forces, impulses, torques
inline float bounded(float value, float limit) { return std::clamp(value, -limit, limit); }
inline Vec2 bounded(Vec2 v, float limit) { return {bounded(v.x, limit), bounded(v.y, limit)}; }
inline float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Marks the world busy for a Box2D call that may call back; the outermost scope applies the
// changes that were asked for meanwhile.
class BusyScope {
 public:
  explicit BusyScope(PhysicsWorld& world) : world_(world) { ++world_.busy_; }
  ~BusyScope() {
    if (--world_.busy_ == 0) world_.applyPending();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  PhysicsWorld& world_;
};

template <class T>
uintptr_t packHandle(Handle<T> h) {
  return (static_cast<uintptr_t>(h.generation) << 32) | h.index;
}
template <class T>
Handle<T> unpackHandle(uintptr_t packed) {
  return {static_cast<std::uint32_t>(packed & 0xFFFFFFFFu), static_cast<std::uint32_t>(packed >> 32)};
}

}  // namespace platform
