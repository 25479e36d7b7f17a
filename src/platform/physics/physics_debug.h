// physics_debug: an overlay that draws a physics world over the level, for level work.
// Put it into the group whose coordinates are the world's (a level's main layer, shifted like
// the level's sprites) and show or hide it like any object. It draws every fixture by kind
// (polygons green, circles blue, segments yellow; sensors grey; inactive bodies dark), a
// cross at each dynamic or kinematic body's origin, each joint as a line between its anchors
// (touch joints to their target), and each liquid particle as a small cross. The overlay
// reads the world while drawing, so it must not outlive the world.
#pragma once
#include <vector>

#include "platform/display/display.h"

namespace platform {

class PhysicsWorld;

struct DebugLine {
  Point from, to;  // world points
  Color color;
};

class PhysicsDebugOverlay : public DisplayObject {
 public:
  static constexpr Color kPolygon{0.2f, 1.0f, 0.3f, 1.0f};
  static constexpr Color kCircle{0.3f, 0.6f, 1.0f, 1.0f};
  static constexpr Color kSegment{1.0f, 0.9f, 0.2f, 1.0f};
  static constexpr Color kSensor{0.6f, 0.6f, 0.6f, 1.0f};
  static constexpr Color kInactive{0.3f, 0.3f, 0.3f, 1.0f};
  static constexpr Color kBody{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kJoint{1.0f, 0.3f, 1.0f, 1.0f};
  static constexpr Color kParticle{0.4f, 0.9f, 1.0f, 1.0f};

  explicit PhysicsDebugOverlay(const PhysicsWorld& world);

  // The lines the overlay draws now.
  void collect(std::vector<DebugLine>& lines) const;
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  const PhysicsWorld& world_;
  mutable std::vector<DebugLine> lines_;  // kept between frames to draw without allocating
};

}  // namespace platform
