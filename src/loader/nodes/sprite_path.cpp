// The sprite's path operations: preparing a path node on a bezier
// of any loaded document, and the setters and getters that wrap the node.
#include <string>

#include "loader/kp_dictionary.h"
#include "loader/kp_layer.h"
#include "loader/kp_settings.h"
#include "loader/nodes/bezier.h"
#include "loader/nodes/path_node.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

// Takes the first bezier of that name among the live main layers. An unknown name is logged and
// leaves a path node prepared earlier untouched, still moving if it was.
void KPSprite::prepareMovementOnPathWithUniqueName(std::string_view name) {
  KPBezier* bezier = nullptr;
  // A layer without the name, or with a node of another type under it, yields null from the cast
  // and the search goes on to the next layer.
  for (KPLayer* layer : KPSettings::sharedInstance().liveMainLayers())
    if ((bezier = dynamic_cast<KPBezier*>(layer->bezierWithUniqueName(name)))) break;
  if (!bezier) {
    platform::console("UniqueName " + std::string(name) +
                      " for path is not valid. Path movement is ignored on sprite " + kpUniqueName);
    return;
  }
  if (kpPathNode) kpPathNode->release();  // a second preparation replaces the first node
  kpPathNode = KPPathNode::create(bezier->kpPathPoints, this);
  // The name is copied because the view may not outlive this call.
  kpPathUniqueName = std::string(name);
  KPPathNode& node = *kpPathNode;
  // The sprite's defaults are copied into the node at this moment. Later setters change the node
  // alone, so preparing again brings the defaults back.
  node.flipX = pathDefaultFlipX;
  node.flipY = pathDefaultFlipY;
  node.isCyclic = pathDefaultIsCyclic;
  node.axisOrientation = pathDefaultOrientation;
  node.restartOtherEnd = pathDefaultRestartOtherEnd;
  node.setSpeed(pathDefaultSpeed);
  node.setStartAtEndPoint(pathDefaultStartPoint);
  // The node waits for startPathMovement, which leaves time to adjust it through the setters
  // first.
  node.paused = true;
}

void KPSprite::startPathMovement() {
  if (kpPathNode) kpPathNode->paused = false;
}

void KPSprite::pausePathMovement() {
  if (kpPathNode) kpPathNode->paused = true;
}

bool KPSprite::isPathMovementPaused() const { return !kpPathNode || kpPathNode->paused; }

void KPSprite::restartPathMovement() {
  if (kpPathNode) kpPathNode->restart();
}

// Once the node is gone, the setters do nothing and the getters fall back to false, 0, -1 or an
// empty string; movement needs a new preparation before it can start again.
void KPSprite::stopPathMovement() {
  if (!kpPathNode) return;
  pausePathMovement();
  kpPathNode->release();
  kpPathNode.reset();
}

void KPSprite::setPathMovementSpeed(double seconds) {
  if (kpPathNode) kpPathNode->setSpeed(seconds);
}

double KPSprite::pathMovementSpeed() const { return kpPathNode ? kpPathNode->speed : 0; }

// The range is checked before the node, so a wrong value is logged even when no path is prepared.
void KPSprite::setPathMovementStartPoint(int point) {
  if (point != 0 && point != 1) {
    platform::console("Valid start path movement points are 0 and 1");
    return;
  }
  if (kpPathNode) kpPathNode->setStartAtEndPoint(point);
}

// Gives -1 both without a node and while the node has no start point set, which keeps it apart
// from the valid points 0 and 1.
int KPSprite::pathMovementStartPoint() const {
  return kpPathNode && kpPathNode->startAtEndPoint ? *kpPathNode->startAtEndPoint : -1;
}

void KPSprite::setPathMovementIsCyclic(bool cyclic) {
  if (kpPathNode) kpPathNode->isCyclic = cyclic;
}

bool KPSprite::pathMovementIsCyclic() const { return kpPathNode && kpPathNode->isCyclic; }

void KPSprite::setPathMovementRestartsAtOtherEnd(bool restart) {
  if (kpPathNode) kpPathNode->restartOtherEnd = restart;
}

bool KPSprite::pathMovementRestartsAtOtherEnd() const { return kpPathNode && kpPathNode->restartOtherEnd; }

// Accepts 0, 1 and 2. A value such as 3 is logged and the node keeps the orientation it had.
void KPSprite::setPathMovementOrientation(int orientation) {
  if (orientation < 0 || orientation > 2) {
    platform::console(
        "ERROR: Path movement orientation can only be 0 - no orientation 1 - x orientation, 2 - y orientation: Yours "
        "is: " +
        std::to_string(orientation));
    return;
  }
  if (kpPathNode) kpPathNode->axisOrientation = orientation;
}

int KPSprite::pathMovementOrientation() const { return kpPathNode ? kpPathNode->axisOrientation : -1; }

void KPSprite::setPathMovementFlipXAtEnd(bool flip) {
  if (kpPathNode) kpPathNode->flipX = flip;
}

bool KPSprite::pathMovementFlipXAtEnd() const { return kpPathNode && kpPathNode->flipX; }

void KPSprite::setPathMovementFlipYAtEnd(bool flip) {
  if (kpPathNode) kpPathNode->flipY = flip;
}

bool KPSprite::pathMovementFlipYAtEnd() const { return kpPathNode && kpPathNode->flipY; }

void KPSprite::setPathMovementRelative(bool relative) {
  if (kpPathNode) kpPathNode->setMoveUsingDelta(relative);
}

bool KPSprite::pathMovementRelative() const { return kpPathNode && kpPathNode->moveWithDelta; }

int KPSprite::pathMovementCurrentPoint() const { return kpPathNode ? kpPathNode->currentPoint : -1; }

// stopPathMovement leaves the stored name in place, so the node is tested first to keep the name
// of an ended path from being reported.
std::string KPSprite::pathUniqueName() const { return kpPathNode ? kpPathUniqueName : std::string(); }

// The listener is registered on the sprite and not on the path node, so preparing another path
// does not require setting it again. A new listener replaces the earlier one.
void KPSprite::setPathMovementHasEndedObserver(platform::Signal<platform::Event>::Listener listener) {
  removePathMovementHasEndedObserver();
  pathEndedObserver_ = addEventListener(KPPathMovementHasEndedPerSpriteNotification, std::move(listener));
}

void KPSprite::setAPathmovementHasChangedPointObserver(platform::Signal<platform::Event>::Listener listener) {
  removePathMovementHasChangedPointObserver();
  pathPointObserver_ = addEventListener(KPPathMovementHasChangedPointPerSpriteNotification, std::move(listener));
}

// Clearing the id makes repeated removal harmless, and the setter relies on that when no listener
// was set before.
void KPSprite::removePathMovementHasEndedObserver() {
  if (pathEndedObserver_) removeEventListener(pathEndedObserver_);
  pathEndedObserver_ = 0;
}

void KPSprite::removePathMovementHasChangedPointObserver() {
  if (pathPointObserver_) removeEventListener(pathPointObserver_);
  pathPointObserver_ = 0;
}
