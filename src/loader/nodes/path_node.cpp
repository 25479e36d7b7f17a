/*
 * Drives a sprite along a list of points from a per-frame subscription. Each tick interpolates
 * between the current point and the next, then moves the sprite only by the difference from the
 * position the previous step stored, so displacement from other sources is kept. Events go out
 * from inside the tick, where a listener may release the node, so the sprite pointer is checked
 * again before it is used further.
 */
#include "loader/nodes/path_node.h"

#include <algorithm>
#include <cmath>

#include "loader/nodes/path_node_heading.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

KPPathNode::KPPathNode(std::vector<BezierPoint> points, KPSprite* sprite)
    : ownerSprite(sprite), pathPoints(std::move(points)) {
  if (!pathPoints.empty()) prevPathPosition = pathPoints.front();
  if (sprite) initialAngle = sprite->rotation();
}

std::shared_ptr<KPPathNode> KPPathNode::create(std::vector<BezierPoint> points, KPSprite* sprite) {
  if (points.empty()) platform::console("Invalid KPPathNode initialization!");
  auto node = std::make_shared<KPPathNode>(std::move(points), sprite);
  // Holds only a weak pointer: a shared one would keep the node alive for as long as it is
  // subscribed. Frame times arrive in milliseconds.
  node->frameListener_ = node_access::subscribeToFrames([weak = std::weak_ptr<KPPathNode>(node)](double timeMs) {
    if (auto alive = weak.lock()) alive->tick(timeMs / 1000);
  });
  return node;
}

KPPathNode::~KPPathNode() { release(); }

// Example: 2 seconds over 5 points gives 4 segments of 0.5 each.
void KPPathNode::setSpeed(double seconds) {
  speed = seconds;
  // With fewer than two points there is no segment; the tick ends such a path at once.
  interval = pointCount() > 1 ? seconds / (pointCount() - 1) : seconds;
}

void KPPathNode::setStartAtEndPoint(int end) {
  // A repeated 1 must not reverse the points back again.
  if (startAtEndPoint == end) return;
  startAtEndPoint = end;
  if (end != 1) return;
  std::reverse(pathPoints.begin(), pathPoints.end());
  // The reference point follows the reversal; otherwise the first step would move the sprite
  // by the whole distance between the path's two ends.
  if (!pathPoints.empty()) prevPathPosition = pathPoints.front();
}

void KPPathNode::setMoveUsingDelta(bool relative) {
  // Movement is always by the change of the path position; "not relative" only puts the sprite
  // on the first point before it starts.
  moveWithDelta = relative;
  if (relative) return;
  if (ownerSprite && !pathPoints.empty()) ownerSprite->setPosition(pathPoints.front().x, pathPoints.front().y);
}

// Leaves paused and prevPathPosition alone, so the next running tick carries the sprite back by
// the difference to the first point.
void KPPathNode::restart() {
  currentPoint = 1;
  elapsed = 0;
}

void KPPathNode::release() {
  frameListener_.disconnect();
  ownerSprite = nullptr;
  pathPoints.clear();
}

void KPPathNode::sendEvents(const char* global, const char* perSprite) {
  if (ownerSprite) node_access::sendGlobalThenPerSprite(*ownerSprite, global, perSprite);
}

void KPPathNode::tick(double now) {
  if (!time) time = now;
  if (!ownerSprite) return;
  if (paused) {
    time = now;
    return;
  }
  if (pointCount() < 2) {
    time = now;
    paused = true;
    sendEvents(KPPathMovementHasEndedGlobalNotification, KPPathMovementHasEndedPerSpriteNotification);
    return;
  }

  currentPoint = std::clamp(currentPoint, 1, pointCount());  // the fields are open to callers
  // Copies, because the reversal below reorders the vector that references would point into.
  const BezierPoint cur = point(currentPoint);
  const BezierPoint prev = point(currentPoint > 1 ? currentPoint - 1 : 1);
  BezierPoint next = cur;
  double heading;
  bool endReached = false;
  if (currentPoint < pointCount()) {
    next = point(currentPoint + 1);
    heading = pathHeadingDegrees(cur.x, cur.y, next.x, next.y);
  } else {
    heading = currentPoint == 1 ? initialAngle - 90 : pathHeadingDegrees(prev.x, prev.y, cur.x, cur.y);
    endReached = true;
    if (isCyclic) {
      if (!restartOtherEnd) std::reverse(pathPoints.begin(), pathPoints.end());
      if (flipX) ownerSprite->setXScale(-ownerSprite->xScale());
      if (flipY) ownerSprite->setYScale(-ownerSprite->yScale());
      // The increment below turns 0 into 1 in this same tick: at the last point next equals cur,
      // so the remaining distance is 0.
      currentPoint = 0;
    }
  }
  if (axisOrientation == 1) {
    heading += 90;
    if (heading > 360) heading -= 360;
  }

  // With interval 0.5 and elapsed 0.125, f is 0.25, a quarter of the segment. The order of the
  // arguments matters: 0 / 0 is NaN, for which std::min returns its first argument, so a zero
  // interval lands on the next point.
  const double f = std::min(1.0, elapsed / interval);
  const BezierPoint pos{cur.x + (next.x - cur.x) * f, cur.y + (next.y - cur.y) * f};
  ownerSprite->translate(pos.x - prevPathPosition.x, pos.y - prevPathPosition.y);
  prevPathPosition = pos;
  if (axisOrientation != 0 && !std::isnan(heading)) ownerSprite->setRotation(heading);

  if (std::hypot(next.x - pos.x, next.y - pos.y) < 0.001 && currentPoint + 1 <= pointCount()) {
    elapsed = 0;
    ++currentPoint;
    sendEvents(KPPathMovementHasChangedPointGlobalNotification, KPPathMovementHasChangedPointPerSpriteNotification);
    if (!ownerSprite) return;  // a listener stopped the movement
  }
  elapsed += now - *time;
  time = now;

  if (endReached) {
    sendEvents(KPPathMovementHasEndedGlobalNotification, KPPathMovementHasEndedPerSpriteNotification);
    if (!isCyclic) paused = true;
  }
}
