/*
 * Turns the live contents of a Box2D world into coloured line segments and hands them to a draw
 * list. Each draw rebuilds the segments: collect walks bodies, then joints, then particle systems,
 * and draw submits the result in that same order. Box2D's metres are scaled to points on the way,
 * while particle positions are used as they come.
 */
#include "platform/physics/physics_debug.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"
#include "platform/render/render_batch.h"

namespace platform {
namespace {

constexpr int kCircleSides = 16;
constexpr double kCross = 2;     // half the size of a body or particle cross, points
constexpr double kWidth = 0.75;  // line width, points

Point points(b2Vec2 v) { return {v.x * kPointsPerMetre, v.y * kPointsPerMetre}; }

void cross(std::vector<DebugLine>& lines, Point at, double half, Color color) {
  lines.push_back({{at.x - half, at.y}, {at.x + half, at.y}, color});
  lines.push_back({{at.x, at.y - half}, {at.x, at.y + half}, color});
}

// Shape coordinates are local to the body, so b2Mul with its transform places them in the world. A
// shape type without a case, such as a chain, adds no lines.
void outline(std::vector<DebugLine>& lines, const b2Fixture& fixture, const b2Transform& xf, Color color) {
  const b2Shape* shape = fixture.GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int i = 0; i < polygon->m_count; ++i) {
        // The modulo closes the loop: with four vertices, the last side runs from 3 back to 0.
        lines.push_back({points(b2Mul(xf, polygon->m_vertices[i])),
                         points(b2Mul(xf, polygon->m_vertices[(i + 1) % polygon->m_count])), color});
      }
      return;
    }
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      const b2Vec2 center = b2Mul(xf, circle->m_p);
      auto around = [&](int k) {
        // Sixteen steps of 22.5 degrees; k = 16 is a full turn and ends at the starting point.
        const float a = 2 * b2_pi * static_cast<float>(k) / kCircleSides;
        return points(center + circle->m_radius * b2Vec2(std::cos(a), std::sin(a)));
      };
      for (int k = 0; k < kCircleSides; ++k) lines.push_back({around(k), around(k + 1), color});
      // A spoke along the body's own x axis makes the circle's rotation visible.
      lines.push_back({points(center), points(b2Mul(xf, circle->m_p + b2Vec2(circle->m_radius, 0))), color});
      return;
    }
    case b2Shape::e_edge: {
      const auto* edge = static_cast<const b2EdgeShape*>(shape);
      lines.push_back({points(b2Mul(xf, edge->m_vertex1)), points(b2Mul(xf, edge->m_vertex2)), color});
      return;
    }
    default:
      return;
  }
}

Color kindColor(const b2Fixture& fixture) {
  // Tested before the shape type, so a sensor circle is grey, not blue.
  if (fixture.IsSensor()) return PhysicsDebugOverlay::kSensor;
  switch (fixture.GetType()) {
    case b2Shape::e_circle:
      return PhysicsDebugOverlay::kCircle;
    case b2Shape::e_edge:
      return PhysicsDebugOverlay::kSegment;
    default:
      return PhysicsDebugOverlay::kPolygon;
  }
}

}  // namespace

PhysicsDebugOverlay::PhysicsDebugOverlay(const PhysicsWorld& world) : DisplayObject(Kind::line), world_(world) {}

void PhysicsDebugOverlay::collect(std::vector<DebugLine>& lines) const {
  const b2World& box2d = world_.box2d();
  for (const b2Body* body = box2d.GetBodyList(); body; body = body->GetNext()) {
    const b2Transform& xf = body->GetTransform();
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      outline(lines, *f, xf, body->IsEnabled() ? kindColor(*f) : kInactive);
    }
    // xf.p is the body's origin, which can differ from its centre of mass. A body without fixtures
    // gets no cross.
    if (body->GetType() != b2_staticBody && body->GetFixtureList()) cross(lines, points(xf.p), kCross, kBody);
  }
  // Box2D's anchor getters are not const, hence the casts; they only read.
  for (const b2Joint* joint = box2d.GetJointList(); joint; joint = joint->GetNext()) {
    // A touch joint's first anchor is its target.
    lines.push_back(
        {points(const_cast<b2Joint*>(joint)->GetAnchorA()), points(const_cast<b2Joint*>(joint)->GetAnchorB()), kJoint});
  }
  for (const ParticleSystem* system : world_.particleSystems()) {
    for (int i = 0; i < system->count(); ++i) {
      Vec2 p = system->position(i);
      cross(lines, {p.x, p.y}, kCross / 2, kParticle);
    }
  }
}

void PhysicsDebugOverlay::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  // collect only appends, so without this the previous frame's lines would be drawn again.
  lines_.clear();
  collect(lines_);
  for (const DebugLine& line : lines_)
    list.segment(BlendMode::normal, toTarget, line.from, line.to, kWidth, line.color, alpha);
}

}  // namespace platform
