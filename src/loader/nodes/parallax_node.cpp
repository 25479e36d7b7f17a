/*
 * Moves groups of sprites at individual ratios, either steadily by speed or by following a
 * position set from outside. create subscribes the node to frames, addChild records members and
 * widens the range of screens they cover, and tick moves the members once a frame. In a continuous
 * node tick also calls wrapAround, which uses that range to send a departed sprite to the far side
 * and announces it. Members are held by handle and sprites point back with a raw pointer, which
 * release clears.
 */
#include "loader/nodes/parallax_node.h"

#include <algorithm>
#include <cmath>

#include "loader/kappel_loader.h"
#include "loader/kp_dictionary.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

KPSprite* KPParallaxPointObject::ownerSprite() const { return platform::resolveAs<KPSprite>(sprite); }

std::shared_ptr<KPParallaxNode> KPParallaxNode::create(std::string uniqueName, bool continuous, int direction,
                                                       double speed) {
  auto node = std::make_shared<KPParallaxNode>();
  node->kpUniqueName = std::move(uniqueName);
  node->isContinuous = continuous;
  node->direction = direction;
  // A following node never reads its speed in tick; 1 is just a neutral value, and setSpeed leaves
  // it alone.
  node->speed = continuous ? speed : 1;
  // The weak pointer keeps the subscription from owning the node, and lock holds the node alive
  // for the length of one tick.
  node->frameListener_ = node_access::subscribeToFrames([weak = std::weak_ptr<KPParallaxNode>(node)](double timeMs) {
    if (auto alive = weak.lock()) alive->tick(timeMs);
  });
  return node;
}

std::shared_ptr<KPParallaxNode> KPParallaxNode::parallaxWithDictionary(KPDictionary* description,
                                                                       KappelLoader* loader) {
  if (!description) {
    platform::console("ERROR: Invalid KPParallaxNode initialization!");
    return nullptr;
  }
  auto node = create(description->stringForKey("UniqueName"), description->boolForKey("ContinuousScrolling"),
                     description->intForKey("Direction"), description->floatForKey("Speed"));
  node->kpParentLoader = loader;
  if (KPArray* members = description->arrayForKey("Sprites")) {
    for (int i = 1; i <= members->count(); ++i) {
      KPDictionary* member = members->dictAtIndex(i);
      if (!member) continue;
      KPSprite* sprite = loader ? loader->spriteWithUniqueName(member->stringForKey("SpriteName")) : nullptr;
      if (sprite) node->addChild(sprite, {member->floatForKey("RatioX"), member->floatForKey("RatioY")});
    }
  }
  return node;
}

KPParallaxNode::~KPParallaxNode() { release(); }

// Does not look for duplicates: a sprite added twice has two records and moves twice per frame.
// The screen range is taken from the position at this moment, so place the sprite first.
void KPParallaxNode::addChild(KPSprite* sprite, BezierPoint ratio) {
  if (!sprite) {
    platform::console("Argument must not be nil");
    return;
  }
  const BezierPoint at{sprite->x(), sprite->y()};
  sprites.push_back({ratio, sprite->handle(), at, at, at});
  sprite->kpParallaxNode = this;
  screenNumbers.include(at.x, at.y, winSize.width, winSize.height);
}

void KPParallaxNode::removeChild(KPSprite* sprite) {
  auto it = std::find_if(sprites.begin(), sprites.end(), [&](const auto& m) { return m.ownerSprite() == sprite; });
  if (it != sprites.end()) sprites.erase(it);
}

std::vector<KPSprite*> KPParallaxNode::spritesInNode() const {
  std::vector<KPSprite*> result;
  result.reserve(sprites.size());
  for (const auto& member : sprites)
    if (KPSprite* sprite = member.ownerSprite()) result.push_back(sprite);
  return result;
}

// Negative speeds become 0, so the direction cannot be reversed this way.
void KPParallaxNode::setSpeed(double s) {
  if (isContinuous) speed = std::max(0.0, s);
}

void KPParallaxNode::setPosition(double x, double y) {
  if (!isContinuous) position = {x, y};
}

// The destructor calls this as well, so it must not use shared_from_this. A second call finds no
// members left.
void KPParallaxNode::release() {
  frameListener_.disconnect();
  // A sprite that has since joined another node points there, and that pointer must stay.
  for (const auto& member : sprites)
    if (KPSprite* sprite = member.ownerSprite(); sprite && sprite->kpParallaxNode == this)
      sprite->kpParallaxNode = nullptr;
  sprites.clear();
  kpParentLoader = nullptr;
}

void KPParallaxNode::tick(double timeMs) {
  // 0 means no frame has been seen: the first tick only notes the time, or dt would span
  // everything since the clock's start.
  if (time == 0) {
    time = timeMs;
    return;
  }
  // Time moves on but lastPosition does not, so a following node applies a position set during the
  // pause in one step at the first tick after it.
  if (paused) {
    time = timeMs;
    return;
  }
  const double dt = (timeMs - time) / 1000;
  const double dx = position.x - lastPosition.x, dy = position.y - lastPosition.y;
  const double sign = direction == kTowardsLeft || direction == kUpwards ? 1 : -1;
  // A wrap sends an event whose listener may change the member list: walk by index.
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    // Copied, because a change to the list during the wrap event could leave a reference dangling.
    const KPParallaxPointObject member = sprites[i];
    KPSprite* sprite = member.ownerSprite();
    if (!sprite) continue;
    if (isContinuous) {
      // At speed 100, ratio 0.5 and a 16 ms frame the step is 0.8 points, negative for left and
      // up.
      sprite->translate(-sign * member.ratio.x * speed * dt, -sign * member.ratio.y * speed * dt);
      wrapAround(*sprite);
    } else {
      sprite->translate(member.ratio.x * dx, member.ratio.y * dy);
    }
  }
  lastPosition = position;
  time = timeMs;
}

void KPParallaxNode::wrapAround(KPSprite& sprite) {
  // abs because a flipped sprite has a negative scale, and the size must stay positive.
  const ParallaxSize box = parallaxTurnedBoundingSize(sprite.width() * std::abs(sprite.xScale()),
                                                      sprite.height() * std::abs(sprite.yScale()), sprite.rotation());
  BezierPoint at{sprite.x(), sprite.y()};
  const double W = winSize.width, H = winSize.height;
  bool wrapped = true;
  // Tests just the side the node moves towards, so a sprite placed beyond the opposite side is not
  // wrapped straight back. With W 480, right 2 and a box 100 wide, a sprite at x -50 goes to 910;
  // adding at.x keeps the overshoot and so the spacing.
  if (direction == kTowardsLeft && at.x + box.width / 2 <= 0) {
    at.x = W * screenNumbers.right + at.x;
  } else if (direction == kTowardsRight && at.x - box.width / 2 >= W) {
    at.x = W * screenNumbers.left + (at.x - W);
  } else if (direction == kDownwards && at.y - box.height / 2 >= H) {
    at.y = H * screenNumbers.bottom + (at.y - H);
  } else if (direction == kUpwards && at.y + box.height / 2 <= 0) {
    at.y = H * screenNumbers.top + at.y;
  } else {
    wrapped = false;
  }
  if (!wrapped) return;
  sprite.setPosition(at.x, at.y);
  // The node is no display object: the event names it by its unique name.
  platform::EventFields fields{{"movedSprite", sprite.handle()}, {"parallax", kpUniqueName}};
  // Needs a node owned by a shared_ptr, as create makes it; the fields live on this stack frame,
  // for the dispatch alone.
  auto keepAlive = shared_from_this();  // a listener may release the loader and with it this node
  node_access::sendGlobal({KPParallaxSpriteMovedBackNotification, {}, &fields});
}
