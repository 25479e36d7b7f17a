// physics_types: the plain values the physics world and the particle fluid speak in.
// Positions are content points (y down), angles degrees clockwise, velocities points per
// second and degrees per second; densities, forces and torques are Box2D's SI values.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/handle.h"

namespace platform {

inline constexpr float kPointsPerMetre = 30.0f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct PhysicsBody;
struct PhysicsJoint;
using BodyId = Handle<PhysicsBody>;
using JointId = Handle<PhysicsJoint>;

enum class BodyType { staticBody, kinematicBody, dynamicBody };

struct CollisionFilter {
  std::uint16_t category = 0x0001;
  std::uint16_t mask = 0xFFFF;
  std::int16_t group = 0;
};

enum class ShapeKind { polygon, circle, segment };

// One element of a body's ordered fixture list.
struct FixtureElement {
  ShapeKind kind = ShapeKind::polygon;
  std::vector<float> points;  // polygon x1, y1, x2, y2, ...; segment its two ends (body points)
  float radius = 0.0f;        // circle
  Vec2 center;                // circle centre in body points
  float density = 1.0f;
  float friction = 0.3f;
  float bounce = 0.0f;
  bool sensor = false;
  CollisionFilter filter;

  static FixtureElement polygon(std::vector<float> points) {
    FixtureElement e;
    e.points = std::move(points);
    return e;
  }
  static FixtureElement box(float width, float height, Vec2 offset = {}) {
    const float w = width / 2, h = height / 2;
    return polygon({offset.x - w, offset.y - h, offset.x + w, offset.y - h, offset.x + w, offset.y + h, offset.x - w,
                    offset.y + h});
  }
  static FixtureElement circle(float radius, Vec2 center = {}) {
    FixtureElement e;
    e.kind = ShapeKind::circle;
    e.radius = radius;
    e.center = center;
    return e;
  }
  static FixtureElement segment(Vec2 a, Vec2 b) {
    FixtureElement e;
    e.kind = ShapeKind::segment;
    e.points = {a.x, a.y, b.x, b.y};
    return e;
  }
};

struct BodyDef {
  BodyType type = BodyType::dynamicBody;
  Vec2 position;        // points
  float rotation = 0;   // degrees clockwise
  ObjectHandle object;  // the display object that carries the body, if any
};

// "began"/"ended" for collision events; preCollision and postCollision carry none.
enum class ContactPhase { none, began, ended };
std::string_view contactPhaseName(ContactPhase phase);

struct ContactEvent {
  ContactPhase phase = ContactPhase::none;
  ObjectHandle object1, object2;
  BodyId body1, body2;
  int element1 = 0, element2 = 0;  // 1-based positions in each body's element list
  float normalImpulse = 0.0f;      // postCollision: the largest normal impulse (N·s)
  float tangentImpulse = 0.0f;     // postCollision: its friction impulse (N·s)
};

}  // namespace platform
