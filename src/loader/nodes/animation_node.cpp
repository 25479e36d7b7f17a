/*
 * Builds animation nodes from dictionary entries and plays them through a sprite. Once subscribed,
 * a node gets frame events in milliseconds and hands them in seconds to tick, which adds up time,
 * advances currentFrame, shows the frame on ownerSprite and then sends the events. Frame numbers
 * start at 1, while the frames vector starts at 0. Playback needs ownerSprite set, paused cleared
 * and the subscription made, none of which animationWithDictionary does.
 */
#include "loader/nodes/animation_node.h"

#include "loader/kp_dictionary.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

namespace {

// A missing key leaves the defaults in out untouched. The rect form writes x, y, width, height in
// that order; the point form writes two values whatever count says.
void copyNumbers(const KPDictionary& entry, const char* key, double* out, int count, bool rect) {
  if (!entry.objectForKey(key)) return;
  if (rect) {
    const KPRect r = entry.rectForKey(key);
    const double values[4] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
    for (int i = 0; i < count; ++i) out[i] = values[i];
  } else {
    const KPPoint p = entry.pointForKey(key);
    out[0] = p.x, out[1] = p.y;
  }
}

KPAnimationFrameInfo frameFromEntry(const KPDictionary& entry) {
  KPAnimationFrameInfo frame;
  frame.kpFrameName = entry.stringForKey("spriteframe");
  frame.kpDelayPerUnit = entry.floatForKey("delayPerUnit");
  if (const KPDictionary* notifications = entry.dictForKey("notifications"))
    for (auto& [key, value] : notifications->tableWithKeysAndObjects())
      std::visit([&, &key = key](auto& plain) { frame.kpNotifications.emplace(key, plain); }, value);
  copyNumbers(entry, "offset", frame.kpOffset, 2, false);
  copyNumbers(entry, "Frame", frame.kpRect, 4, true);
  copyNumbers(entry, "TextureOffset", frame.kpFrameOffset, 2, false);
  if (entry.objectForKey("IsRotated")) frame.kpRectIsRotated = entry.boolForKey("IsRotated");
  if (entry.objectForKey("SpriteSize")) {
    const KPSize size = entry.sizeForKey("SpriteSize");
    frame.kpFrameSize[0] = size.width, frame.kpFrameSize[1] = size.height;
  }
  return frame;
}

}  // namespace

std::shared_ptr<KPAnimationNode> KPAnimationNode::animationWithDictionary(KPDictionary* entry) {
  if (!entry) return nullptr;
  auto node = std::make_shared<KPAnimationNode>();
  node->kpUniqueName = entry->stringForKey("UniqueName");
  node->kpSheetName = entry->stringForKey("SheetName");
  node->kpSheetImage = entry->stringForKey("SheetImage");
  if (KPArray* list = entry->arrayForKey("Frames")) {
    node->frames.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 1; i <= list->count(); ++i)
      if (const KPDictionary* frame = list->dictAtIndex(i)) node->frames.push_back(frameFromEntry(*frame));
  }
  return node;
}

KPAnimationNode::~KPAnimationNode() { release(); }

void KPAnimationNode::prepare() {
  currentFrame = 1;
  showFrame(1);
}

void KPAnimationNode::setCurrentFrame(int n) {
  if (n >= 1 && n <= numberOfFrames()) currentFrame = n;
  showFrame(currentFrame);
}

void KPAnimationNode::stopAnimation() {
  paused = true;
  currentFrame = 1;
  // The counter goes back to 1 either way; without this flag the sprite keeps displaying the frame
  // it stopped on.
  if (kpRestoreOriginalFrame) showFrame(1);
}

double KPAnimationNode::animationTime() const {
  double total = 0;
  for (int n = 1; n <= numberOfFrames(); ++n) total += frameTime(n);
  return total;
}

std::vector<int> KPAnimationNode::frameTableFromSheetImageOptionsBasedOnNames(
    const std::vector<std::string>& tableNames) const {
  std::vector<int> positions;
  positions.reserve(frames.size());
  // Takes the first table match for each frame: frames b, x, a against the table a, b give 2, 1.
  // As x adds no entry, later results no longer line up with frames.
  for (const KPAnimationFrameInfo& frame : frames) {
    for (std::size_t i = 0; i < tableNames.size(); ++i) {
      if (tableNames[i] == frame.kpFrameName) {
        positions.push_back(static_cast<int>(i) + 1);
        break;
      }
    }
  }
  return positions;
}

void KPAnimationNode::subscribe() {
  if (frameListener_) return;
  // A strong pointer here would keep the node alive for as long as it is subscribed.
  // weak_from_this needs a node owned by a shared_ptr, as animationWithDictionary creates.
  frameListener_ = node_access::subscribeToFrames([weak = weak_from_this()](double timeMs) {
    if (auto alive = weak.lock()) alive->tick(timeMs / 1000);
  });
}

void KPAnimationNode::unsubscribe() { frameListener_.disconnect(); }

void KPAnimationNode::release() {
  unsubscribe();
  ownerSprite = nullptr;
  frames.clear();
}

void KPAnimationNode::showFrame(int n) {
  if (ownerSprite) ownerSprite->setFrame(n);
}

void KPAnimationNode::sendFrameEvents() {
  if (!ownerSprite) return;
  // Each event gets its own table: a listener may keep or change what it was given.
  const platform::EventFields userInfo = frames[static_cast<std::size_t>(currentFrame - 1)].kpNotifications;
  node_access::sendGlobalThenPerSprite(*ownerSprite, KPAnimationFrameGlobalNotification,
                                       KPAnimationFramePerSpriteNotification, &userInfo);
}

void KPAnimationNode::tick(double now) {
  if (paused) return;
  if (!ownerSprite) {
    platform::console("ERROR: animation node is not valid as it does not have an associated sprite");
    return;
  }
  if (lastEventTime == -1) {
    lastEventTime = now;
    return;
  }
  elapsedFrameTime += now - lastEventTime;
  lastEventTime = now;
  // With 1 delay unit at 0.1 s, ticks at 10.00, 10.06 and 10.12 start the clock, wait at 0.06 and
  // advance at 0.12. The range test must come first because frameTime does not check its index; it
  // also leaves a node without frames idle.
  if (currentFrame < 1 || currentFrame > numberOfFrames() || frameTime(currentFrame) > elapsedFrameTime) return;
  elapsedFrameTime = 0;
  ++currentFrame;
  if (currentFrame > numberOfFrames()) {
    auto keepAlive = shared_from_this();  // an ended listener may remove the sprite and its nodes
    node_access::sendGlobalThenPerSprite(*ownerSprite, KPAnimationHasEndedGlobalNotification,
                                         KPAnimationHasEndedPerSpriteNotification);
    // A listener may have called release, which clears ownerSprite and the frames, so nothing
    // below may run then.
    if (!ownerSprite) return;
    // A looping run is not counted, because the test ends at kpLoop. Otherwise kpRepetitions of 2
    // stops after the second run, and 0 after the first.
    if (!kpLoop && ++repetitionsPerformed >= kpRepetitions) {
      stopAnimation();
      return;
    }
    currentFrame = 1;
  }
  showFrame(currentFrame);
  auto keepAlive = shared_from_this();
  sendFrameEvents();
}
