// parallax_node: sprites that drift at their own ratios of one movement.
// A continuous node moves every member by ratio x speed points per second on both axes: towards
// +x and +y for directions right and down, towards -x and -y for left and up. A member whose
// turned bounding box has left the screen on the side it moves to is put back beyond the
// screens the members cover on the other side, and "KPParallaxSpriteMovedBackNotification" says so. A following node
// moves its members by ratio x the change of the position the program sets. Paused time never counts.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "loader/nodes/bezier_curve.h"
#include "loader/nodes/node_access.h"
#include "loader/nodes/parallax_node_geometry.h"
#include "platform/display/viewport.h"

class KPSprite;
class KPDictionary;
class KappelLoader;

inline constexpr const char* KPParallaxSpriteMovedBackNotification = "KPParallaxSpriteMovedBackNotification";

// A member; the sprite is held by handle, so a member whose sprite went away is passed over.
struct KPParallaxPointObject {
  BezierPoint ratio;
  platform::ObjectHandle sprite;
  BezierPoint position, offset, initialPosition;

  KPSprite* ownerSprite() const;
};

class KPParallaxNode : public std::enable_shared_from_this<KPParallaxNode> {
 public:
  enum Direction { kTowardsRight = 0, kTowardsLeft = 1, kDownwards = 2, kUpwards = 3 };

  // Null, with a console line, when the description is missing; members the loader cannot
  // find are left out.
  static std::shared_ptr<KPParallaxNode> parallaxWithDictionary(KPDictionary* description, KappelLoader* loader);
  // A node without members, subscribed to the per-frame event.
  static std::shared_ptr<KPParallaxNode> create(std::string uniqueName, bool continuous, int direction, double speed);
  KPParallaxNode() = default;
  ~KPParallaxNode();
  KPParallaxNode(const KPParallaxNode&) = delete;
  KPParallaxNode& operator=(const KPParallaxNode&) = delete;

  void addChild(KPSprite* sprite, BezierPoint ratio);
  void removeChild(KPSprite* sprite);
  std::vector<KPSprite*> spritesInNode() const;
  void setSpeed(double s);
  void setPaused(bool flag) { paused = flag; }
  bool isPaused() const { return paused; }
  void setPosition(double x, double y);
  void release();

  // One frame at event time `timeMs`.
  void tick(double timeMs);

  std::string kpUniqueName;
  KappelLoader* kpParentLoader = nullptr;
  bool isContinuous = false;
  int direction = kTowardsRight;
  double speed = 1;
  bool paused = false;
  bool kpParallaxWasPausedByLoader = false;
  BezierPoint position, lastPosition;
  double time = 0;
  ParallaxSize winSize{platform::kContentWidth, platform::kContentHeight};
  ParallaxScreenNumbers screenNumbers;
  std::vector<KPParallaxPointObject> sprites;

 private:
  void wrapAround(KPSprite& sprite);
  platform::Connection frameListener_;
};
