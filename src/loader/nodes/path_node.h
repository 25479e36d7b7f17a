// path_node: moves one sprite along a bezier's path points, one step per frame.
// Every segment takes the same time, speed / (points - 1), whatever its length. Each tick the
// sprite is moved by the change of its path position (movement is always relative), faces the
// heading of its segment when oriented, and at the last point either stops (ended events, pause)
// or, when cyclic, travels back over the reversed points or restarts at the first point,
// mirroring itself on the flip axes. Paused time never counts.
// A path of fewer than two points has nothing to travel: the sprite stays and the path ends at
// once. A step between two equal points has no heading: the sprite keeps the one it had. A path
// started at its last point travels from there, its reference point reversed with the points.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "loader/nodes/bezier_curve.h"
#include "loader/nodes/node_access.h"

class KPSprite;

inline constexpr const char* KPPathMovementHasChangedPointGlobalNotification =
    "KPPathMovementHasChangedPointGlobalNotification";
inline constexpr const char* KPPathMovementHasChangedPointPerSpriteNotification =
    "KPPathMovementHasChangedPointPerSpriteNotification";
inline constexpr const char* KPPathMovementHasEndedGlobalNotification = "KPPathMovementHasEndedGlobalNotification";
inline constexpr const char* KPPathMovementHasEndedPerSpriteNotification =
    "KPPathMovementHasEndedPerSpriteNotification";

class KPPathNode : public std::enable_shared_from_this<KPPathNode> {
 public:
  // Subscribes to the per-frame event at once; the node starts running (the sprite pauses it).
  // A listener may drop the node while it sends its events; the frame loop keeps it alive.
  static std::shared_ptr<KPPathNode> create(std::vector<BezierPoint> points, KPSprite* sprite);
  KPPathNode(std::vector<BezierPoint> points, KPSprite* sprite);
  ~KPPathNode();
  KPPathNode(const KPPathNode&) = delete;
  KPPathNode& operator=(const KPPathNode&) = delete;

  void setSpeed(double seconds);
  void setStartAtEndPoint(int end);
  void setMoveUsingDelta(bool relative);
  void restart();
  // Unsubscribes and forgets the sprite; the node does nothing afterwards.
  void release();

  // One frame at event time `now` in seconds.
  void tick(double now);

  KPSprite* ownerSprite = nullptr;
  std::vector<BezierPoint> pathPoints;
  double speed = 0.2;
  double interval = 0.01;
  bool paused = false;
  std::optional<int> startAtEndPoint;
  bool isCyclic = false;
  bool restartOtherEnd = false;
  int axisOrientation = 0;
  bool flipX = false;
  bool flipY = false;
  int currentPoint = 1;
  double elapsed = 0;
  std::optional<double> time;
  double initialAngle = 0;
  BezierPoint prevPathPosition;
  bool moveWithDelta = false;

 private:
  const BezierPoint& point(int oneBased) const { return pathPoints[static_cast<std::size_t>(oneBased - 1)]; }
  int pointCount() const { return static_cast<int>(pathPoints.size()); }
  void sendEvents(const char* global, const char* perSprite);

  platform::Connection frameListener_;
};
