// physics_joints: the joint kinds a world offers, each described by a plain record.
// Anchors and targets are world points; angles degrees; linear speeds and translations points
// (per second); angular motor speeds degrees per second; forces and torques SI. Frequencies
// (Hz) and damping ratios become Box2D 2.4's stiffness and damping from the bodies' masses
// when the joint is made. Limits given in the wrong order are swapped, a zero axis is taken
// as (1, 0) and a pulley ratio that is not positive as 1, so that Box2D never refuses one.
#pragma once
#include <string_view>
#include <variant>

#include "platform/physics/physics_types.h"

namespace platform {

enum class JointKind { distance, revolute, prismatic, pulley, wheel, weld, friction, touch };
std::string_view jointKindName(JointKind kind);

// Keeps anchor A on body A and anchor B on body B at their distance; a spring with a frequency.
struct DistanceJointDef {
  BodyId bodyA, bodyB;
  Vec2 anchorA, anchorB;
  float frequency = 0;  // 0: rigid
  float dampingRatio = 0;
};

// A hinge at the anchor, with an optional motor and angle limits.
struct RevoluteJointDef {
  BodyId bodyA, bodyB;
  Vec2 anchor;
  bool enableMotor = false;
  float motorSpeed = 0;  // degrees per second, clockwise
  float maxMotorTorque = 0;
  bool enableLimit = false;
  float lowerAngle = 0, upperAngle = 0;
};

// A slider along the axis through the anchor, with an optional motor and translation limits.
struct PrismaticJointDef {
  BodyId bodyA, bodyB;
  Vec2 anchor;
  Vec2 axis{1, 0};
  bool enableMotor = false;
  float motorSpeed = 0;  // points per second along the axis
  float maxMotorForce = 0;
  bool enableLimit = false;
  float lowerTranslation = 0, upperTranslation = 0;
};

// Two bodies hanging from two ground points: lengthA + ratio * lengthB stays constant.
struct PulleyJointDef {
  BodyId bodyA, bodyB;
  Vec2 groundAnchorA, groundAnchorB;
  Vec2 anchorA, anchorB;
  float ratio = 1;
};

// A wheel on a suspension axis: B turns freely about the anchor and springs along the axis.
struct WheelJointDef {
  BodyId bodyA, bodyB;
  Vec2 anchor;
  Vec2 axis{0, 1};
  bool enableMotor = false;
  float motorSpeed = 0;  // degrees per second, clockwise
  float maxMotorTorque = 0;
  float frequency = 0;  // suspension; 0: rigid
  float dampingRatio = 0;
};

// Glues the two bodies together at the anchor.
struct WeldJointDef {
  BodyId bodyA, bodyB;
  Vec2 anchor;
};

// Top-down friction between the bodies: relative motion resisted up to the given limits.
struct FrictionJointDef {
  BodyId bodyA, bodyB;
  Vec2 anchor;
  float maxForce = 0;
  float maxTorque = 0;
};

// Pulls the body's point at `target` towards a movable target point, like a finger would.
struct TouchJointDef {
  BodyId body;
  Vec2 target;
  float maxForce = 0;
  float frequency = 5;
  float dampingRatio = 0.7f;
};

using JointDef = std::variant<DistanceJointDef, RevoluteJointDef, PrismaticJointDef, PulleyJointDef, WheelJointDef,
                              WeldJointDef, FrictionJointDef, TouchJointDef>;

// What a live joint is, in the units above; for inspection and tests.
struct JointInfo {
  JointKind kind = JointKind::distance;
  BodyId bodyA, bodyB;  // a touch joint has only bodyB
  Vec2 anchorA, anchorB;
  bool motorEnabled = false;
  float motorSpeed = 0;
  bool limitEnabled = false;
  float lower = 0, upper = 0;
  float maxForce = 0;                // touch, friction, prismatic motor
  float maxTorque = 0;               // friction, revolute and wheel motors
  float stiffness = 0, damping = 0;  // Box2D's, for the spring-carrying kinds
  float ratio = 0;
  Vec2 target;
};

}  // namespace platform
