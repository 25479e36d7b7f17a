// bezier: KPBezier, a chain of cubic curves (or straight segments) drawn in the level editor.
// One description gives three things: the drawn line (25 segments a curve, or one per straight
// curve, only when drawable), the path points sprites travel along (when it is a path), and a
// body made of those segments or of ready-made "TileVertices" polygons, built whatever the
// visibility. Unlike a sprite's "PhysicProperties", its body is under "PhysicsProperties".
#pragma once
#include <memory>
#include <vector>

#include "loader/kp_helpers.h"
#include "loader/kp_node.h"
#include "loader/nodes/bezier_curve.h"
#include "platform/display/group.h"
#include "platform/physics/physics_types.h"

class KPDictionary;

class KPBezier : public platform::Group, public KPTaggedNode {
 public:
  // Never null.
  static std::unique_ptr<KPBezier> bezierWithDictionary(const KPDictionary& description);
  KPBezier();

  // Clears the fields and path points and removes the group with its lines and body.
  void release() override;

  bool kpIsClosed = false;
  bool kpIsTile = false;
  bool kpIsLine = false;
  bool kpIsPath = false;
  KPRect kpColor;
  double kpLineWidth = 0;
  KPRect kpLineColor;
  std::vector<BezierPoint> kpPathPoints;
  platform::BodyId kpBody;

 private:
  void draw(const std::vector<BezierCurve>& curves);
  void buildBody(const KPDictionary& physics, const std::vector<BezierCurve>& curves);
};
